/*
 * Builds the splash scene as one screen object under a canvas, holding a fader, the splash screen
 * and the trigger that ends it. The backdrop, title and tagline are listed in the fader so that
 * they fade together.
 */
#include "content/SplashScene.h"

#include "content/SceneSetup.h"
#include "content/SplashTrigger.h"
#include "content/Widgets.h"
#include "platform/ui/FillParent.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shell/ScreenFader.h"
#include "shell/SplashScreen.h"

namespace content
{

void SplashScene::Build(engine::Engine& engine)
{
    SceneSetup::EnsurePointerInput(engine);
    engine::SceneObject* canvas = Widgets::Canvas(engine, "Splash Canvas");
    engine::SceneObject* screen = engine.CreateObject("Splash Screen", canvas);
    engine::ui::FillParent(*screen);

    // The splash screen takes the fader of its object when it is created, so the fader comes first.
    auto* fader = screen->AddComponent<Quillmar::UI::ScreenFader>();
    fader->graphicsToFade.push_back(
        Widgets::Backdrop(engine, "Backdrop", screen, {0.05f, 0.06f, 0.08f, 1.0f}));
    fader->graphicsToFade.push_back(Widgets::Label(engine, "Title", "Ridgehaul", screen, {0.0f, 40.0f}, 96));
    fader->graphicsToFade.push_back(
        Widgets::Label(engine, "Tagline", "Heavy haulage over the high passes", screen, {0.0f, -60.0f}, 32));
    // Going through the fader's own list gives the starting alpha to any graphic that is added to
    // it above, with no second list to keep in step.
    for (const auto& graphic : fader->graphicsToFade)
        graphic->SetRenderAlpha(fader->clearAlpha);
    screen->AddComponent<Quillmar::UI::SplashScreen>();
    // The trigger looks up both the splash screen and the fader on this same object.
    screen->AddComponent<SplashTrigger>();
}

} // namespace content
