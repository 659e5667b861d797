/*
 * Routes the main menu's buttons: each one except quit opens its target through that menu's static
 * Open, then asks for an interstitial if an ads manager exists. Navigation does not depend on the
 * ads manager.
 */
#include "shell/MainMenu.h"

#include "ads/AdsManager.h"
#include "platform/engine/Engine.h"
#include "shell/MessageMenu.h"
#include "shell/MissionSelectModeMenu.h"
#include "shell/SettingsMenu.h"

namespace Quillmar::UI
{

using Ads::AdsManager;

void MainMenu::OnFirstActive()
{
    if (AdsManager* ads = AdsManager::Instance())
        StartRoutine(ads->ShowBannerAds());
}

void MainMenu::OnPlayPressed()
{
    // Open does nothing without a live instance, but the interstitial is requested either way.
    MissionSelectModeMenu::Open();
    if (AdsManager* ads = AdsManager::Instance())
        ads->ShowInterstitisalAds();
}

void MainMenu::OnSettingsPressed()
{
    SettingsMenu::Open();
    if (AdsManager* ads = AdsManager::Instance())
        ads->ShowInterstitisalAds();
}

void MainMenu::OnMessagePressed()
{
    MessageMenu::Open();
    if (AdsManager* ads = AdsManager::Instance())
        ads->ShowInterstitisalAds();
}

void MainMenu::OnApplicationQuitPressed()
{
    GetEngine().App().Quit();
}

} // namespace Quillmar::UI
