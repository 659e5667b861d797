/*
 * Sends each social button to its address in the build settings, looked up at the press, and
 * starts the banner routine on first show.
 */
#include "shell/MessageMenu.h"

#include "ads/AdsManager.h"
#include "platform/engine/Engine.h"
#include "shell/BuildSettings.h"

using Quillmar::Ads::AdsManager;
using Quillmar::UI::BuildSettings;

void MessageMenu::OnFirstActive()
{
    if (AdsManager* ads = AdsManager::Instance())
        StartRoutine(ads->ShowBannerAds());
}

void MessageMenu::OnTwitterPressed()
{
    GetEngine().App().OpenUrl(BuildSettings::Get().webLinks.twitterUrl);
}

void MessageMenu::OnFacebookPressed()
{
    GetEngine().App().OpenUrl(BuildSettings::Get().webLinks.facebookUrl);
}

void MessageMenu::OnSmilePressed()
{
    // Uses ownStoreUrl, a separate setting from the rateUsUrl that the base's RateUS opens.
    GetEngine().App().OpenUrl(BuildSettings::Get().webLinks.ownStoreUrl);
}
