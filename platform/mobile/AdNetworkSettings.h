#pragma once

#include <string>

namespace engine::mobile
{

/// The two kinds of full-screen advertisement.
enum class AdKind
{
    Interstitial,
    Rewarded,
};

/// When an advertisement of one kind counts as ready to show.
enum class AdReadiness
{
    AfterLoad, ///< a load takes the kind's load time; the normal case
    Ready,     ///< forced: always loaded, also right after a show
    NotReady,  ///< forced: the network has nothing to offer; loading waits until this is lifted
};

/// What the simulated viewer does with a rewarded advertisement on screen.
enum class RewardedOutcome
{
    Completed, ///< leaves it running to its end (the player may still close it early, which skips)
    Skipped,   ///< closes it `skipAfterSeconds` after it appeared, before its end
};

/// How the simulated ad network behaves. Plain data that tests and scenarios change at run time;
/// every change applies from the next query or frame. Times are real seconds, so advertisements
/// load and play while the game is frozen.
struct AdNetworkSettings
{
    /// Name the network reports in the rewarded notifications and the log.
    std::string networkName = "SimNet";
    /// Placement reported for interstitials.
    std::string interstitialPlacement = "interstitial";
    /// Placement reported for rewarded advertisements.
    std::string rewardedPlacement = "rewardedVideo";

    AdReadiness interstitialReadiness = AdReadiness::AfterLoad;
    AdReadiness rewardedReadiness = AdReadiness::AfterLoad;
    /// Real seconds from the start of a load until the interstitial is ready, >= 0.
    float interstitialLoadSeconds = 2.0f;
    /// Real seconds from the start of a load until the rewarded advertisement is ready, >= 0.
    float rewardedLoadSeconds = 3.0f;
    /// Real seconds an interstitial plays before it closes by itself, >= 0.
    float interstitialSeconds = 5.0f;
    /// Real seconds a rewarded advertisement plays; watching it to the end completes it, >= 0.
    float rewardedSeconds = 15.0f;

    /// Pacing of interstitials that follow the load time, as a well-run network sets it up so
    /// full-screen advertisements do not drive players away. Forced readiness ignores it, and
    /// rewarded advertisements, which the player asks for, are never paced.
    /// Real seconds after initialisation before the first interstitial, >= 0.
    float interstitialFirstDelaySeconds = 60.0f;
    /// Real seconds from the end of one full-screen advertisement (of either kind) to the next
    /// interstitial, >= 0. Two minutes keep a busy player at five or fewer in ten minutes.
    float interstitialGapSeconds = 120.0f;
    /// No interstitial until the game has reported a finished level (MobileServices::NoteLevelFinished).
    bool interstitialAfterFirstLevel = true;

    RewardedOutcome rewardedOutcome = RewardedOutcome::Completed;
    /// With RewardedOutcome::Skipped: real seconds after which the simulated viewer closes it.
    float skipAfterSeconds = 1.0f;
};

} // namespace engine::mobile
