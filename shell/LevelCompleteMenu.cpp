/*
 * Turns the win menu's buttons into scene changes through LevelLoader. A load waits for the end of
 * the frame, so the calls that follow it still run first.
 */
#include "shell/LevelCompleteMenu.h"

#include "ads/AdsManager.h"
#include "shell/LevelLoader.h"
#include "shell/MainMenu.h"

namespace Quillmar::UI
{

using Ads::AdsManager;

void LevelCompleteMenu::OnNextLevelPressed()
{
    OnBackPressed();
    TransitionFader::PlayTransition(transitionFaderTemplate);
    LevelLoader::LoadNextLevel();
}

void LevelCompleteMenu::OnRePlayPressed()
{
    OnBackPressed();
    TransitionFader::PlayTransition(transitionFaderTemplate);
    LevelLoader::ReloadLevel();
    // Without an ads manager the level still reloads and only the interstitial is skipped.
    if (AdsManager* ads = AdsManager::Instance())
        ads->ShowInterstitisalAds();
}

void LevelCompleteMenu::OnMainMenuPressed()
{
    LevelLoader::LoadMainMenuLevel();
    MainMenu::Open();
    if (AdsManager* ads = AdsManager::Instance())
        ads->ShowInterstitisalAds();
}

} // namespace Quillmar::UI
