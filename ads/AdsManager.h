#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Routine.h"
#include "platform/mobile/MobileServices.h"
#include "platform/ui/Event.h"

namespace Quillmar::Ads
{

/// The game's only gateway to the advertising service of the mobile services package. Initialises
/// the package, requests a top banner one second after it starts, and answers the menus' banner,
/// interstitial and rewarded requests. Kept across scene loads; a second facade destroys its own
/// object at creation.
class AdsManager : public engine::Component
{
public:
    /// Receives the network name and the placement of a rewarded advertisement.
    using RewardedListener = engine::mobile::MobileServices::RewardedListener;

    /// The live facade, or null. Callers skip their advertisement step when it is null.
    static AdsManager* Instance() { return _instance.Get(); }

    /// A routine for the caller to start on its own component: waits 1 second of game time, then
    /// shows a standard banner at the top.
    engine::Routine ShowBannerAds();
    /// Shows a standard banner at the top at once.
    void ShowBannerAdsTop();
    /// Shows a standard banner at the bottom at once.
    void ShowBannerAdsBottom();
    /// Shows an interstitial if the service has one ready; otherwise does nothing.
    void ShowInterstitisalAds();
    /// Shows a rewarded advertisement if the service has one ready; otherwise does nothing. The
    /// reward is up to the listeners of the completed notification.
    void ShowRewardedVideoAds();

    /// Subscribes to rewarded advertisements watched to the end; returns the id that unsubscribes,
    /// or 0 when no engine runs.
    static engine::ui::ListenerId AddRewardedCompletedListener(RewardedListener listener);
    /// Subscribes to rewarded advertisements closed early; returns the id that unsubscribes, or 0.
    static engine::ui::ListenerId AddRewardedSkippedListener(RewardedListener listener);
    /// Unsubscribes a listener of either notification; safe while the engine shuts down.
    static void RemoveRewardedListener(engine::ui::ListenerId id);

protected:
    void OnCreated() override;
    void OnFirstActive() override;
    void OnDestroyed() override;

private:
    static engine::Routine BannerAfterDelay(double seconds);

    inline static engine::Ref<AdsManager> _instance;
};

} // namespace Quillmar::Ads
