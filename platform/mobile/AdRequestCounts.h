#pragma once

namespace engine::mobile
{

/// What the game asked of the mobile services package since the last reset, per kind; tests read
/// these to check where advertisements are requested.
struct AdRequestCounts
{
    int bannerTop = 0;            ///< banner requests at the top
    int bannerBottom = 0;         ///< banner requests at the bottom
    int interstitialRequests = 0; ///< interstitials the game asked for, ready or not
    int interstitialShown = 0;    ///< interstitials that went on screen
    int rewardedRequests = 0;     ///< rewarded advertisements the game asked for, ready or not
    int rewardedShown = 0;        ///< rewarded advertisements that went on screen
    int rewardedCompleted = 0;    ///< rewarded advertisements watched to the end
    int rewardedSkipped = 0;      ///< rewarded advertisements closed early
    int ratingRequests = 0;       ///< store rating prompts asked for

    bool operator==(const AdRequestCounts&) const = default;
};

} // namespace engine::mobile
