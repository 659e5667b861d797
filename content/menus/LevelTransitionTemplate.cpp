/*
 * Builds the fading curtain used between levels: one black image on a canvas of its own, and a
 * fader that holds that image and the timings. The canvas has to survive the scene change, so the
 * component that keeps it is added to the root, which carries the curtain and the fader.
 */
#include "content/menus/LevelTransitionTemplate.h"

#include "content/Widgets.h"
#include "gameplay/DontDestroyedOnLoad.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Image.h"
#include "shell/TransitionFader.h"

namespace content
{
namespace
{
// Above the menus and the loading screen, below the screen notice and the advertisements.
constexpr int kSortOrder = 1200;
} // namespace

engine::TemplateRef<Quillmar::UI::TransitionFader> LevelTransitionTemplate::Get()
{
    static const engine::TemplateRef<Quillmar::UI::TransitionFader> kTemplate(
        engine::MakeTemplate(kName,
                             [](engine::Engine& e)
                             {
                                 engine::SceneObject* root = Widgets::Canvas(e, kName, nullptr, kSortOrder);
                                 // The copy is made into the scene that is about to be replaced.
                                 root->AddComponent<DontDestroyedOnLoad>();
                                 engine::ui::Image* curtain =
                                     Widgets::Backdrop(e, "Curtain", root, {0.0f, 0.0f, 0.0f, 1.0f});
                                 curtain->SetRaycastTarget(false);
                                 auto* fader = root->AddComponent<Quillmar::UI::TransitionFader>();
                                 fader->graphicsToFade.emplace_back(curtain);
                                 // The timings add up: no delay, 0.25 to fade on and 0.5 to fade
                                 // off make 0.75, the life time. Change a fade and the life time
                                 // has to change with it.
                                 fader->delay = 0.0f;
                                 fader->fadeOnDuration = 0.25f;
                                 fader->fadeOffDuration = 0.5f;
                                 fader->lifeTime = 0.75f;
                                 return root;
                             }));
    return kTemplate;
}

} // namespace content
