#include "shell/LevelSelectMenu.h"

#include "ads/AdsManager.h"
#include "shell/GameMenu.h"

namespace Quillmar::UI
{

using Ads::AdsManager;

void LevelSelectMenu::OnFirstActive()
{
    if (AdsManager* ads = AdsManager::Instance())
        StartRoutine(ads->ShowBannerAds());
}

void LevelSelectMenu::OnLevelPressed(const std::string& /*levelName*/)
{
    StartRoutine(OpenGameMenu());
}

// Opening the in-game menu hides this menu, which ends the routine at its wait; nothing follows it.
engine::Routine LevelSelectMenu::OpenGameMenu()
{
    GameMenu::Open();
    co_await engine::WaitNextFrame();
}

} // namespace Quillmar::UI
