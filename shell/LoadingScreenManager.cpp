/*
 * Funnels buttons, start-up loading and trigger zones into ShowLoadingScreen, whose false result
 * makes LoadScene and LoadNextScene stop before they touch menus or kept objects. Collider events
 * are reduced to their scene object, filtered by the enter or exit flag, then by tag in
 * LoadFromZone. The zone path ends at the loading screen: it opens no menu and does not keep the
 * listed objects.
 */
#include "shell/LoadingScreenManager.h"

#include "platform/engine/Engine.h"
#include "platform/engine/physics/Collider.h"
#include "platform/loading/LoadingScreen.h"
#include "shell/GameMenu.h"
#include "shell/LevelLoader.h"
#include "shell/MainMenu.h"

namespace Quillmar::UI
{
namespace
{
constexpr const char* kMainMenuScene = "Main_Menu";
constexpr double kGameMenuDelaySeconds = 4.0;
} // namespace

void LoadingScreenManager::OnFirstActive()
{
    if (startLoadingAtStart)
        LoadScene(sceneName);
}

bool LoadingScreenManager::ShowLoadingScreen(const std::string& targetScene)
{
    return engine::loading::LoadingScreen::Show(loadingScreenStyle, targetScene) != nullptr;
}

void LoadingScreenManager::KeepListedObjects()
{
    // A handle whose object is gone yields null and is skipped.
    for (const auto& object : dontDestroyOnLoad)
        if (engine::SceneObject* o = object.Get())
            GetEngine().KeepAcrossLoads(o);
}

void LoadingScreenManager::LoadScene(const std::string& targetScene)
{
    // The loading screen reports an unknown scene; opening menus for a load that never happens
    // would leave the player in a menu of the wrong scene.
    if (!ShowLoadingScreen(targetScene))
        return;
    if (targetScene != kMainMenuScene)
    {
        // Only queues the menu: LoadScene goes on to KeepListedObjects long before the 4 s are
        // over, so an owner listed there is kept in time.
        StartRoutine(OpenGameMenuLater());
    }
    else
    {
        GetEngine().SetTimeScale(1.0f);
        LevelLoader::LoadMainMenuLevel();
        MainMenu::Open();
    }
    KeepListedObjects();
}

engine::Routine LoadingScreenManager::OpenGameMenuLater()
{
    co_await engine::WaitSeconds(kGameMenuDelaySeconds);
    GameMenu::Open();
}

void LoadingScreenManager::LoadNextScene(const std::string& prefix)
{
    // The index is used as it stands: prefix "Level_" with active build index 3 asks for
    // "Level_3".
    const int index = GetEngine().Scenes().ActiveScene().BuildIndex();
    if (!ShowLoadingScreen(prefix + std::to_string(index)))
        return;
    GameMenu::Open();
    KeepListedObjects();
}

void LoadingScreenManager::SetStyle(const std::string& styleName)
{
    loadingScreenStyle = styleName;
}

void LoadingScreenManager::OnZoneEntered(engine::SceneObject& other)
{
    if (loadOnTriggerEnter)
        LoadFromZone(other);
}

void LoadingScreenManager::OnZoneExited(engine::SceneObject& other)
{
    if (loadOnTriggerExit)
        LoadFromZone(other);
}

void LoadingScreenManager::LoadFromZone(engine::SceneObject& other)
{
    // An empty tag skips the comparison and so accepts every object.
    if (!triggerTag.empty() && !other.CompareTag(triggerTag))
        return;
    ShowLoadingScreen(sceneName);
}

void LoadingScreenManager::OnTriggerEntered(engine::Collider& other)
{
    OnZoneEntered(other.Object());
}

void LoadingScreenManager::OnTriggerExited(engine::Collider& other)
{
    OnZoneExited(other.Object());
}

} // namespace Quillmar::UI
