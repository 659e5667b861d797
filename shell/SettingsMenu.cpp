/*
 * Resets the stored control type on first show, with or without an ads manager, and opens the help
 * page.
 */
#include "shell/SettingsMenu.h"

#include "ads/AdsManager.h"
#include "platform/engine/Engine.h"
#include "shell/BuildSettings.h"

namespace Quillmar::UI
{

using Ads::AdsManager;

void SettingsMenu::OnFirstActive()
{
    // Overwrites a value stored by an earlier run.
    GetEngine().Settings().SetInt("ControlManager", 0);
    if (AdsManager* ads = AdsManager::Instance())
        StartRoutine(ads->ShowBannerAds());
}

void SettingsMenu::OnHelpPressed()
{
    GetEngine().App().OpenUrl(BuildSettings::Get().webLinks.helpVideosUrl);
}

} // namespace Quillmar::UI
