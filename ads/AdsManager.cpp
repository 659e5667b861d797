#include "ads/AdsManager.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"

namespace Quillmar::Ads
{

using engine::mobile::AdKind;
using engine::mobile::BannerPosition;
using engine::mobile::BannerSize;
using engine::mobile::MobileServices;

void AdsManager::OnCreated()
{
    // The package is initialised before the duplicate check: a facade in a reloaded scene still
    // makes sure the service runs before it goes away.
    if (MobileServices* services = MobileServices::Get(); services && !services->IsInitialized())
        services->Initialize();
    if (_instance && _instance.Get() != this)
    {
        GetEngine().Destroy(&Object());
        return;
    }
    _instance = this;
    GetEngine().KeepAcrossLoads(&Object());
}

void AdsManager::OnFirstActive()
{
    // A duplicate created between frames reaches its first activation before its deferred
    // destruction; it must not request a second banner.
    if (_instance.Get() != this)
        return;
    StartRoutine(ShowBannerAds());
}

void AdsManager::OnDestroyed()
{
    if (_instance.Get() == this)
        _instance.Reset();
}

engine::Routine AdsManager::ShowBannerAds()
{
    return BannerAfterDelay(1.0);
}

// Static on purpose: the routine belongs to whichever component starts it, and must not reach into
// a facade that may be gone by the time the wait ends.
engine::Routine AdsManager::BannerAfterDelay(double seconds)
{
    co_await engine::WaitSeconds(seconds);
    if (MobileServices* services = MobileServices::Get())
        services->ShowBanner(BannerPosition::Top, BannerSize::Standard);
}

void AdsManager::ShowBannerAdsTop()
{
    if (MobileServices* services = MobileServices::Get())
        services->ShowBanner(BannerPosition::Top, BannerSize::Standard);
}

void AdsManager::ShowBannerAdsBottom()
{
    if (MobileServices* services = MobileServices::Get())
        services->ShowBanner(BannerPosition::Bottom, BannerSize::Standard);
}

void AdsManager::ShowInterstitisalAds()
{
    MobileServices* services = MobileServices::Get();
    if (!services)
        return;
    services->NoteRequest(AdKind::Interstitial);
    if (services->IsInterstitialReady())
        services->ShowInterstitial();
    else
        engine::Log::Info("Ads: interstitial not ready; nothing shown");
}

void AdsManager::ShowRewardedVideoAds()
{
    MobileServices* services = MobileServices::Get();
    if (!services)
        return;
    services->NoteRequest(AdKind::Rewarded);
    if (services->IsRewardedReady())
        services->ShowRewarded();
    else
        engine::Log::Info("Ads: rewarded not ready; nothing shown");
}

engine::ui::ListenerId AdsManager::AddRewardedCompletedListener(RewardedListener listener)
{
    MobileServices* services = MobileServices::Get();
    return services ? services->AddRewardedCompletedListener(std::move(listener)) : 0;
}

engine::ui::ListenerId AdsManager::AddRewardedSkippedListener(RewardedListener listener)
{
    MobileServices* services = MobileServices::Get();
    return services ? services->AddRewardedSkippedListener(std::move(listener)) : 0;
}

void AdsManager::RemoveRewardedListener(engine::ui::ListenerId id)
{
    // Find, never Get: listeners unsubscribe when disabled, which also happens while the engine
    // tears the world down, and that must not create a fresh service.
    if (MobileServices* services = MobileServices::Find())
        services->RemoveRewardedListener(id);
}

} // namespace Quillmar::Ads
