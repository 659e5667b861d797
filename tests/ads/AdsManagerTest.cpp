/*
 * Drives the advertising facade against the simulated network and judges it by the request
 * counters, banners and log lines. A scene that holds the facade is loaded by name, frames are
 * stepped so that game time passes, and then the counters are read. The facade survives scene
 * loads and asks for a banner of its own, so the delayed banner test waits for that one and resets
 * the counters before it measures.
 */
#include "ads/AdsManager.h"

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/mobile/MobileServices.h"
#include "support/EngineTest.h"

#include <string>
#include <vector>

using namespace engine;
using namespace engine::mobile;
using Quillmar::Ads::AdsManager;

namespace
{
// The tests measure time in frames of 1/60 s, so 60 frames make one second.
constexpr int kFramesPerSecond = 60;

/// A scene that holds a facade, as the main menu scene does.
void SceneWithFacade(Engine& e)
{
    e.CreateObject("AdsManager")->AddComponent<AdsManager>();
}

/// Runs a routine handed to it, so tests can see whose routine a banner request is.
class RoutineHost : public Component
{
};

class AdsManagerTest : public testing_support::EngineTest
{
protected:
    AdsManagerTest()
    {
        E().Scenes().AddToBuildList("Main_Menu", SceneWithFacade);
        E().Scenes().AddToBuildList("Level1", {});
    }
    void Load(const char* name)
    {
        E().Scenes().Load(name);
        E().Step();
    }
    MobileServices& S() { return *MobileServices::Get(); }
};
} // namespace

TEST_F(AdsManagerTest, StartInitialisesThePackageAndShowsATopBannerAfterOneSecond)
{
    Load("Main_Menu");
    AdsManager* ads = AdsManager::Instance();
    ASSERT_NE(ads, nullptr);
    EXPECT_TRUE(S().IsInitialized());
    // The load's frame ran no game time for the facade yet; its first activation is the next frame.
    E().StepFrames(kFramesPerSecond);
    EXPECT_EQ(S().Counts().bannerTop, 0);
    // The 61st frame after the load brings the banner: the first 60 leave the count at 0, because
    // the second starts with the facade's first frame.
    E().Step();
    EXPECT_EQ(S().Counts().bannerTop, 1);
    ASSERT_NE(S().Banner(BannerPosition::Top), nullptr);
    EXPECT_EQ(S().Banner(BannerPosition::Top)->Size(), BannerSize::Standard);
    EXPECT_EQ(S().Counts().bannerBottom, 0);
}

TEST_F(AdsManagerTest, SurvivesLoadsAndAReloadedFacadeDestroysItself)
{
    Load("Main_Menu");
    AdsManager* first = AdsManager::Instance();
    E().StepFrames(2 * kFramesPerSecond);
    Load("Level1");
    EXPECT_EQ(AdsManager::Instance(), first);
    Load("Main_Menu");
    // Three seconds outlast the one second banner delay, so a request from the second facade would
    // already show in the count.
    E().StepFrames(3 * kFramesPerSecond);
    EXPECT_EQ(AdsManager::Instance(), first);
    EXPECT_EQ(E().FindComponents<AdsManager>().size(), 1u);
    EXPECT_EQ(m_log.Count("Ads: initialised (network SimNet)"), 1);
    EXPECT_EQ(m_log.Count("Ads: already initialised"), 0) << "the duplicate checks before initialising";
    EXPECT_EQ(S().Counts().bannerTop, 1) << "the duplicate asks for no banner";
}

TEST_F(AdsManagerTest, DestroyedFacadeLeavesNoInstance)
{
    Load("Main_Menu");
    // No frame is stepped afterwards, so the instance must be cleared during the destruction
    // itself.
    E().DestroyImmediate(&AdsManager::Instance()->Object());
    EXPECT_EQ(AdsManager::Instance(), nullptr);
}

TEST_F(AdsManagerTest, FullScreenRequestsShowOnlyWhatIsReady)
{
    struct Case
    {
        const char* name;
        AdKind kind;
        bool ready;
        int shown;
        const char* line;
    };
    const Case cases[] = {
        {"interstitial ready", AdKind::Interstitial, true, 1, "Ads: interstitial shown"},
        {"interstitial not ready", AdKind::Interstitial, false, 0,
         "Ads: interstitial not ready; nothing shown"},
        {"rewarded ready", AdKind::Rewarded, true, 1, "Ads: rewarded shown"},
        {"rewarded not ready", AdKind::Rewarded, false, 0, "Ads: rewarded not ready; nothing shown"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case gets a new engine, so that a request or an open advertisement from the case
        // before cannot reach the exact counts below. The build list has to be filled again for
        // it.
        MakeEngine();
        E().Scenes().AddToBuildList("Main_Menu", SceneWithFacade);
        Load("Main_Menu");
        m_log.Clear();
        const bool interstitial = c.kind == AdKind::Interstitial;
        interstitial ? S().SetInterstitialReady(c.ready) : S().SetRewardedReady(c.ready);
        interstitial ? AdsManager::Instance()->ShowInterstitisalAds()
                     : AdsManager::Instance()->ShowRewardedVideoAds();
        // A request counts even when nothing is ready: the not ready cases expect one request and
        // no advertisement shown.
        EXPECT_EQ(interstitial ? S().Counts().interstitialRequests : S().Counts().rewardedRequests, 1);
        EXPECT_EQ(interstitial ? S().Counts().interstitialShown : S().Counts().rewardedShown, c.shown);
        EXPECT_EQ(interstitial ? S().Counts().rewardedRequests : S().Counts().interstitialRequests, 0);
        EXPECT_EQ(S().IsAdShowing(), c.shown == 1);
        EXPECT_EQ(m_log.Count(c.line), 1);
    }
}

TEST_F(AdsManagerTest, ImmediateBannersSitAtTheirEdge)
{
    Load("Main_Menu");
    AdsManager::Instance()->ShowBannerAdsTop();
    EXPECT_EQ(S().Counts().bannerTop, 1);
    EXPECT_NE(S().Banner(BannerPosition::Top), nullptr);
    EXPECT_EQ(S().Banner(BannerPosition::Bottom), nullptr);
    AdsManager::Instance()->ShowBannerAdsBottom();
    EXPECT_EQ(S().Counts().bannerBottom, 1);
    EXPECT_NE(S().Banner(BannerPosition::Bottom), nullptr);
}

TEST_F(AdsManagerTest, DelayedBannerBelongsToTheComponentThatRunsIt)
{
    Load("Main_Menu");
    E().StepFrames(2 * kFramesPerSecond); // the facade's own banner
    S().ResetCounts();

    // Runs on its host although the facade goes away; counts game time.
    RoutineHost* host = Make("Host")->AddComponent<RoutineHost>();
    host->StartRoutine(AdsManager::Instance()->ShowBannerAds());
    E().DestroyImmediate(&AdsManager::Instance()->Object());
    // With the time scale at 0, 120 frames add no game time, so the one second delay does not move
    // on.
    E().SetTimeScale(0.0f);
    E().StepFrames(2 * kFramesPerSecond);
    EXPECT_EQ(S().Counts().bannerTop, 0);
    E().SetTimeScale(1.0f);
    E().StepFrames(kFramesPerSecond);
    EXPECT_EQ(S().Counts().bannerTop, 1);

    // Hiding the host before the second has passed ends the request.
    Load("Main_Menu");
    // The old facade was destroyed above, so this load brings a new one. Its own banner comes
    // within these two seconds and is then cleared from the counts.
    E().StepFrames(2 * kFramesPerSecond);
    S().ResetCounts();
    RoutineHost* hidden = Make("Hidden")->AddComponent<RoutineHost>();
    hidden->StartRoutine(AdsManager::Instance()->ShowBannerAds());
    // Thirty frames are half a second, so the request is still waiting when its host goes
    // inactive. The 120 frames after that would be more than enough to finish it.
    E().StepFrames(kFramesPerSecond / 2);
    hidden->Object().SetActive(false);
    E().StepFrames(2 * kFramesPerSecond);
    EXPECT_EQ(S().Counts().bannerTop, 0);
}

TEST_F(AdsManagerTest, RewardedListenersSubscribeThroughTheFacade)
{
    Load("Main_Menu");
    std::vector<std::string> heard;
    const auto completed = AdsManager::AddRewardedCompletedListener(
        [&](const std::string& n, const std::string& p) { heard.push_back("completed " + n + " " + p); });
    const auto skipped = AdsManager::AddRewardedSkippedListener(
        [&](const std::string& n, const std::string& p) { heard.push_back("skipped " + n + " " + p); });
    S().SetRewardedReady(true);
    AdsManager::Instance()->ShowRewardedVideoAds();
    // Closing the advertisement before its time is up counts as skipped. The second one runs for
    // its full length plus one frame and counts as completed.
    S().CloseShownAd();
    AdsManager::Instance()->ShowRewardedVideoAds();
    E().StepFrames(static_cast<int>(S().Settings().rewardedSeconds) * kFramesPerSecond + 1);
    EXPECT_EQ(heard,
              (std::vector<std::string>{"skipped SimNet rewardedVideo", "completed SimNet rewardedVideo"}));

    // Both listeners hold a reference to the local vector, so they must be gone before it is. One
    // remove method serves the completed and the skipped kind.
    AdsManager::RemoveRewardedListener(completed);
    AdsManager::RemoveRewardedListener(skipped);
    EXPECT_EQ(S().RewardedListenerCount(), 0u);
}
