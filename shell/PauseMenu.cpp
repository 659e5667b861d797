/*
 * Leaves the paused state through its buttons: each handler except quit restores time scale 1
 * before it changes menu or scene. Hiding the menu then runs OnDisabled, which cancels a freeze
 * still pending in GameMenu.
 */
#include "shell/PauseMenu.h"

#include "ads/AdsManager.h"
#include "platform/engine/Engine.h"
#include "shell/GameMenu.h"
#include "shell/LevelLoader.h"
#include "shell/MainMenu.h"
#include "shell/SettingsMenu.h"

namespace Quillmar::UI
{

using Ads::AdsManager;

void PauseMenu::OnFirstActive()
{
    if (AdsManager* ads = AdsManager::Instance())
        ads->ShowBannerAdsTop();
}

// Whatever hides the pause menu, the player has left it: time must not stop after that.
void PauseMenu::OnDisabled()
{
    GameMenu::CancelPendingFreeze();
}

void PauseMenu::OnResumePressed()
{
    if (AdsManager* ads = AdsManager::Instance())
        ads->ShowInterstitisalAds();
    GetEngine().SetTimeScale(1.0f);
    OnBackPressed();
}

void PauseMenu::OnRestartPressed()
{
    engine::Engine& e = GetEngine();
    e.SetTimeScale(1.0f);
    e.Scenes().Load(e.Scenes().ActiveScene().Name());
    // Pops the pause menu, so the menu beneath it on the stack shows over the reloaded scene.
    OnBackPressed();
}

void PauseMenu::OnMainMenuPressed()
{
    GetEngine().SetTimeScale(1.0f);
    LevelLoader::LoadMainMenuLevel();
    MainMenu::Open();
}

void PauseMenu::OnSettingsPressed()
{
    GetEngine().SetTimeScale(1.0f);
    // Pushed above this menu, so closing the settings comes back here.
    SettingsMenu::Open();
    if (AdsManager* ads = AdsManager::Instance())
        ads->ShowInterstitisalAds();
}

void PauseMenu::OnQuitPressed()
{
    GetEngine().App().Quit();
}

} // namespace Quillmar::UI
