/*
 * Branches to the level select, which only changes menus, or to free roam, which also loads a
 * scene.
 */
#include "shell/MissionSelectModeMenu.h"

#include "ads/AdsManager.h"
#include "shell/GameMenu.h"
#include "shell/LevelLoader.h"
#include "shell/LevelSelectMenu.h"

namespace Quillmar::UI
{

using Ads::AdsManager;

void MissionSelectModeMenu::OnFirstActive()
{
    if (AdsManager* ads = AdsManager::Instance())
        StartRoutine(ads->ShowBannerAds());
}

void MissionSelectModeMenu::OnMissionModeSelect()
{
    LevelSelectMenu::Open();
    if (AdsManager* ads = AdsManager::Instance())
        ads->ShowInterstitisalAds();
}

void MissionSelectModeMenu::OnFreeRoamModeSelect()
{
    LevelLoader::LoadFreeRoamLevel();
    // The menu copies outlast the scene change because MenuManager keeps their parent across
    // loads.
    GameMenu::Open();
}

} // namespace Quillmar::UI
