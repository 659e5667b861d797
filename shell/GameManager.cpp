#include "shell/GameManager.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/mobile/MobileServices.h"

namespace Quillmar::UI
{
namespace
{
constexpr double kRatingDelaySeconds = 3.0;
}

void GameManager::OnCreated()
{
    engine::Engine& e = GetEngine();
    if (_instance && _instance.Get() != this)
    {
        e.Destroy(&Object());
        return;
    }
    _instance = this;
    e.KeepAcrossLoads(&Object());
    e.App().SetTargetFrameRate(60);
    e.App().Quality().vSyncCount = 0;
}

void GameManager::OnFirstActive()
{
    // A duplicate lives until the end of its first frame; it must neither ask for a rating nor
    // answer the back key.
    if (_instance.Get() != this)
        return;
    StartRoutine(RequestRatingLater());
}

engine::Routine GameManager::RequestRatingLater()
{
    co_await engine::WaitSeconds(kRatingDelaySeconds);
    // The package decides whether and how the prompt is shown.
    engine::Engine& engine = co_await engine::RoutineEngine();
    if (engine::mobile::MobileServices* services = engine::mobile::MobileServices::Get(engine))
        services->RequestStoreRating();
}

void GameManager::OnFrame()
{
    if (_instance.Get() != this)
        return;
    engine::Engine& e = GetEngine();
    if (!e.GetInput().GetKeyDown(engine::KeyCode::Escape))
        return;
    // At the scene root: the confirmation belongs to the active scene and goes with it.
    e.Instantiate(quitMenu);
    engine::Log::Info("Quit menu called");
}

void GameManager::OnDestroyed()
{
    if (_instance.Get() == this)
        _instance.Reset();
}

} // namespace Quillmar::UI
