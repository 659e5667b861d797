#include "content/SceneSetup.h"

#include "content/ScreenNotice.h"

#include "platform/ui/PointerInput.h"
#include "shell/LoadingScreenManager.h"

namespace content
{

void SceneSetup::EnsurePointerInput(engine::Engine& engine)
{
    if (engine.FindComponent<engine::ui::PointerInput>())
        return;
    engine::SceneObject* object = engine.CreateObject("Pointer Input");
    object->AddComponent<engine::ui::PointerInput>();
    engine.KeepAcrossLoads(object);
    // The first scene of a run also lets a link that cannot open say so on screen.
    ScreenNotice::ReportFailedLinks(engine);
}

} // namespace content

namespace content
{

void SceneSetup::EnsureLevelLoading(engine::Engine& engine)
{
    if (engine.FindObject(kLevelLoadingName))
        return;
    engine::SceneObject* object = engine.CreateObject(kLevelLoadingName);
    object->AddComponent<Quillmar::UI::LoadingScreenManager>();
    engine.KeepAcrossLoads(object);
}

} // namespace content
