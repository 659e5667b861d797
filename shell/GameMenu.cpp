#include "shell/GameMenu.h"

#include "ads/AdsManager.h"
#include "platform/engine/Engine.h"
#include "shell/PauseMenu.h"

namespace Quillmar::UI
{
namespace
{
constexpr const char* kFreezeTimer = "PauseFreeze";
}

using Ads::AdsManager;

void GameMenu::OnFirstActive()
{
    if (AdsManager* ads = AdsManager::Instance())
        StartRoutine(ads->ShowBannerAds());
}

void GameMenu::OnPausePressed()
{
    PauseMenu::Open();
    if (AdsManager* ads = AdsManager::Instance())
        ads->ShowInterstitisalAds();
    // Opening the pause menu has just hidden this menu, which would end a routine of its own at
    // once; a timer of this component counts on whatever the menu's visibility.
    CancelTimer(kFreezeTimer);
    StartTimer(kFreezeTimer, kPauseFreezeDelaySeconds,
               [self = engine::Ref<GameMenu>(this)]
               {
                   if (GameMenu* menu = self.Get())
                       menu->GetEngine().SetTimeScale(0.0f);
               });
}

void GameMenu::CancelPendingFreeze()
{
    if (GameMenu* menu = Instance())
        menu->CancelTimer(kFreezeTimer);
}

bool GameMenu::FreezePending()
{
    GameMenu* menu = Instance();
    return menu && menu->IsTimerPending(kFreezeTimer);
}

} // namespace Quillmar::UI
