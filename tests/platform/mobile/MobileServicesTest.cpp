/*
 * Exercises a simulated advertising service through loading, showing, closing, pacing, banners and
 * request counts. A test usually fetches the service through the fixture, which initialises it on
 * first use, then changes its settings or forces an advertisement ready, shows it and steps the
 * engine until it ends. Results are read from the service's state, from its log lines and from the
 * notifications its listeners collect. Time passes only by stepping frames, so load and play times
 * can be checked to the exact frame.
 */
#include "platform/mobile/MobileServices.h"

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerRouter.h"
#include "platform/ui/Text.h"
#include "support/EngineTest.h"

#include <string>
#include <vector>

using namespace engine;
using namespace engine::mobile;

namespace
{
// Turns seconds into frame counts, and matches the test clock only while that steps 1/60 s a
// frame.
constexpr int kFramesPerSecond = 60;

class MobileServicesTest : public testing_support::EngineTest
{
protected:
    MobileServicesTest()
    {
        E().Scenes().AddToBuildList("First", {});
        E().Scenes().AddToBuildList("Second", {});
    }

    /// The service, initialised; unpaced unless a test asks for `Paced()`, so loading is seen alone.
    MobileServices& S()
    {
        // Get makes the service when the engine has none, so this also works after MakeEngine,
        // where the new service is initialised again. Pacing is lifted only on that first call;
        // later calls leave settings changed by a test alone.
        MobileServices* s = MobileServices::Get();
        if (!s->IsInitialized())
        {
            if (!m_paced)
                Unpace(*s);
            s->Initialize();
        }
        return *s;
    }
    /// The service with the network's own pacing, initialised.
    MobileServices& Paced()
    {
        // Has to be the test's first use of the service: once S() has initialised it unpaced,
        // setting the flag changes nothing.
        m_paced = true;
        return S();
    }
    bool m_paced = false;
    static void Unpace(MobileServices& s)
    {
        // Zero delay and zero gap remove the two waiting rules, and the false below removes the
        // need for a finished level. Load times stay as they are.
        s.Settings().interstitialFirstDelaySeconds = 0.0f;
        s.Settings().interstitialGapSeconds = 0.0f;
        s.Settings().interstitialAfterFirstLevel = false;
    }
    // Adding 0.5 before the cut to int rounds to the nearest frame, so a product such as 119.9999
    // gives 120 and not 119.
    void Seconds(double seconds) { E().StepFrames(static_cast<int>(seconds * kFramesPerSecond + 0.5)); }
    void LoadScene(const char* name)
    {
        // Load only queues the scene; the Step after it makes the change, at the cost of one frame
        // that timed tests must count.
        E().Scenes().Load(name);
        E().Step();
    }

    /// Every rewarded notification as "completed|network|placement" or "skipped|...".
    std::vector<std::string> heard;
    ui::ListenerId ListenCompleted()
    {
        return S().AddRewardedCompletedListener([this](const std::string& n, const std::string& p)
                                                { heard.push_back("completed|" + n + "|" + p); });
    }
    ui::ListenerId ListenSkipped()
    {
        return S().AddRewardedSkippedListener([this](const std::string& n, const std::string& p)
                                              { heard.push_back("skipped|" + n + "|" + p); });
    }
};

bool IsReady(MobileServices& s, AdKind kind)
{
    return kind == AdKind::Interstitial ? s.IsInterstitialReady() : s.IsRewardedReady();
}
} // namespace

TEST_F(MobileServicesTest, OneKeptServicePerEngine)
{
    MobileServices* first = MobileServices::Get();
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->IsInitialized());
    EXPECT_EQ(first->Object().Name(), "Mobile Services");
    EXPECT_EQ(MobileServices::Get(), first);

    first->Initialize();
    // A second call must do nothing, which the single "initialised" line below proves.
    first->Initialize();
    EXPECT_EQ(m_log.Count("Ads: initialised (network SimNet)"), 1);
    LoadScene("First");
    LoadScene("Second");
    EXPECT_EQ(MobileServices::Find(), first);
    EXPECT_TRUE(first->IsInitialized());

    // A restarted game gets a fresh, uninitialised service rather than the old engine's.
    MakeEngine();
    EXPECT_EQ(MobileServices::Find(), nullptr);
    MobileServices* second = MobileServices::Get();
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(second->IsInitialized());
}

TEST_F(MobileServicesTest, NothingIsReadyOrShownBeforeInitialisation)
{
    // Taken from Get and not S(), which would initialise it. Even forced readiness must not count
    // before Initialize.
    MobileServices* s = MobileServices::Get();
    s->SetInterstitialReady(true);
    Seconds(5);
    EXPECT_FALSE(s->IsInterstitialReady());
    s->ShowInterstitial();
    s->ShowBanner(BannerPosition::Top);
    EXPECT_FALSE(s->IsAdShowing());
    EXPECT_EQ(s->Banner(BannerPosition::Top), nullptr);
    EXPECT_EQ(m_log.Count(LogLevel::Warning, "Ads: not initialised; interstitial not shown"), 1);
    EXPECT_EQ(m_log.Count(LogLevel::Warning, "Ads: not initialised; banner not shown"), 1);
}

TEST_F(MobileServicesTest, AdsBecomeReadyAfterTheirLoadTime)
{
    struct Case
    {
        AdKind kind;
        float loadSeconds;
        const char* loadedLine;
    };
    for (const Case c : {Case{AdKind::Interstitial, 2.0f, "Ads: interstitial loaded"},
                         Case{AdKind::Rewarded, 0.5f, "Ads: rewarded loaded"}})
    {
        SCOPED_TRACE(c.loadedLine);
        // A fresh engine for each case, so that the load time and pacing are set before Initialize
        // and the frames are counted from that call.
        MakeEngine();
        MobileServices* s = MobileServices::Get();
        (c.kind == AdKind::Interstitial ? s->Settings().interstitialLoadSeconds
                                        : s->Settings().rewardedLoadSeconds) = c.loadSeconds;
        Unpace(*s);
        m_log.Clear();
        s->Initialize();
        // 2 s gives 120 frames and 0.5 s gives 30. The advertisement must still be loading after
        // 119 or 29 of them and be ready on the very next one.
        const int frames = static_cast<int>(c.loadSeconds * kFramesPerSecond + 0.5f);
        E().StepFrames(frames - 1);
        EXPECT_FALSE(IsReady(*s, c.kind));
        EXPECT_EQ(m_log.Count(c.loadedLine), 0);
        E().Step();
        EXPECT_TRUE(IsReady(*s, c.kind));
        EXPECT_EQ(m_log.Count(c.loadedLine), 1);
    }
}

TEST_F(MobileServicesTest, LoadingAndPlayingCountRealTimeWhileTheGameIsFrozen)
{
    MobileServices& s = S();
    // With game time stopped, only real time can finish the 2 s load and then play the
    // advertisement to its end.
    E().SetTimeScale(0.0f);
    Seconds(2);
    ASSERT_TRUE(s.IsInterstitialReady());
    s.ShowInterstitial();
    Seconds(s.Settings().interstitialSeconds);
    EXPECT_FALSE(s.IsAdShowing());
    EXPECT_EQ(m_log.Count("Ads: interstitial finished"), 1);
}

TEST_F(MobileServicesTest, ShownAdTakesOverTheScreenCountsDownAndGivesItBack)
{
    MobileServices& s = S();
    s.Settings().interstitialSeconds = 3.0f;
    // Forcing readiness skips the load, so the frames counted below belong to the advertisement
    // alone.
    s.SetInterstitialReady(true);
    ASSERT_TRUE(s.IsInterstitialReady());

    s.ShowInterstitial();
    EXPECT_EQ(m_log.Count("Ads: interstitial shown"), 1);
    ASSERT_TRUE(s.IsAdShowing());
    SceneObject* overlay = E().FindObject("Ad Overlay");
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(s.Overlay(), overlay);
    EXPECT_TRUE(E().App().Audio().paused);
    ASSERT_NE(s.CountdownText(), nullptr);
    ASSERT_NE(s.CloseButton(), nullptr);
    EXPECT_EQ(s.CloseButton()->Label(), "Close");
    EXPECT_TRUE(s.CloseButton()->IsOperable());
    EXPECT_EQ(s.CountdownText()->GetText(), "3");
    // Nothing else can be shown over it, even with the next one forced ready.
    EXPECT_FALSE(s.IsInterstitialReady());
    EXPECT_FALSE(s.IsRewardedReady());

    LoadScene("First"); // the overlay survives a scene load
    Seconds(1);
    EXPECT_EQ(s.CountdownText()->GetText(), "2");
    // The scene load took 1 frame and the second 60, so 61 of the 180 frames are gone and 3 -
    // 61/60 = 1.983 s remain. The countdown rounds up, hence "2".
    EXPECT_NEAR(s.RemainingSeconds(), 2.0f - 1.0f / kFramesPerSecond, 1e-3f);
    // 61 + 118 = 179 frames leave 1/60 s, still shown as "1". The next Step is frame 180 and ends
    // the advertisement.
    E().StepFrames(2 * kFramesPerSecond - 2);
    EXPECT_TRUE(s.IsAdShowing());
    EXPECT_EQ(s.CountdownText()->GetText(), "1");
    E().Step();
    EXPECT_FALSE(s.IsAdShowing());
    EXPECT_EQ(E().FindObject("Ad Overlay"), nullptr);
    EXPECT_FALSE(E().App().Audio().paused);
    EXPECT_EQ(m_log.Count("Ads: interstitial finished"), 1);
    EXPECT_EQ(s.Counts().interstitialShown, 1);
}

TEST_F(MobileServicesTest, OverlayCoversEveryOtherCanvasAndTakesThePointer)
{
    // A menu on a high canvas of its own, covering the screen.
    SceneObject* menu = Make("Menu");
    menu->Node().MakeRect();
    menu->AddComponent<ui::Canvas>()->SetSortOrder(1000);
    SceneObject* panel = Make("Panel", menu);
    panel->AddComponent<ui::Image>();
    const Vector2 centre{10.0f, 10.0f};
    // Checked first so that the later hits mean something: without an advertisement the panel does
    // get the pointer at this point.
    ASSERT_EQ(ui::PointerRouter::HitTest(E(), centre), panel);

    MobileServices& s = S();
    s.SetInterstitialReady(true);
    s.ShowInterstitial();
    SceneObject* hit = ui::PointerRouter::HitTest(E(), centre);
    ASSERT_NE(hit, nullptr);
    // The overlay itself or a direct child of it may be hit; either one keeps the pointer from the
    // menu.
    EXPECT_TRUE(hit == s.Overlay() || hit->Parent() == s.Overlay()) << hit->Name();
    s.CloseShownAd();
    // No frame runs after the close, so the overlay must stop taking the pointer within
    // CloseShownAd itself.
    EXPECT_EQ(ui::PointerRouter::HitTest(E(), centre), panel);
}

TEST_F(MobileServicesTest, AudioPausedBeforeTheAdStaysPausedAfterIt)
{
    MobileServices& s = S();
    s.SetRewardedReady(true);
    // Set before the show, because the service has to put back the state it found and not simply
    // switch the sound on.
    E().App().Audio().paused = true;
    s.ShowRewarded();
    s.CloseShownAd();
    EXPECT_TRUE(E().App().Audio().paused);
}

TEST_F(MobileServicesTest, NextAdLoadsAfterAShow)
{
    MobileServices& s = S();
    s.Settings().interstitialSeconds = 1.0f;
    Seconds(2);
    ASSERT_TRUE(s.IsInterstitialReady());
    s.ShowInterstitial();
    Seconds(1);
    ASSERT_FALSE(s.IsAdShowing());
    // One line from Initialize and one from the end of the show. The new load starts at that end
    // and takes its full 2 s: not ready after 119 frames, ready after 120.
    EXPECT_EQ(m_log.Count("Ads: interstitial loading"), 2);
    EXPECT_FALSE(s.IsInterstitialReady());
    E().StepFrames(2 * kFramesPerSecond - 1);
    EXPECT_FALSE(s.IsInterstitialReady());
    E().Step();
    EXPECT_TRUE(s.IsInterstitialReady());
}

TEST_F(MobileServicesTest, RewardedOutcomeReachesTheMatchingListeners)
{
    // The ways a rewarded advertisement can end. Only watching it to the end counts as completed;
    // the other three must all report skipped.
    enum class End
    {
        WatchToEnd,
        CloseCall,
        CloseButton,
        ViewerSkips,
    };
    struct Case
    {
        const char* name;
        End end;
        std::string heard;
        const char* line;
    };
    const Case cases[] = {
        {"watched", End::WatchToEnd, "completed|SimNet|rewardedVideo",
         "Ads: rewarded completed (network SimNet, placement rewardedVideo)"},
        {"closed by call", End::CloseCall, "skipped|SimNet|rewardedVideo",
         "Ads: rewarded skipped (network SimNet, placement rewardedVideo)"},
        {"closed by button", End::CloseButton, "skipped|SimNet|rewardedVideo",
         "Ads: rewarded skipped (network SimNet, placement rewardedVideo)"},
        {"viewer skips", End::ViewerSkips, "skipped|SimNet|rewardedVideo",
         "Ads: rewarded skipped (network SimNet, placement rewardedVideo)"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new engine gives each case zero counts and no listeners left from the case before,
        // which would add a second entry to the heard list.
        MakeEngine();
        heard.clear();
        m_log.Clear();
        MobileServices& s = S();
        s.Settings().rewardedSeconds = 4.0f;
        s.SetRewardedReady(true);
        ListenCompleted();
        ListenSkipped();
        if (c.end == End::ViewerSkips)
        {
            // The outcome says that the viewer skips and the setting says when: at 2 s of the 4 s,
            // within the wait further down.
            s.SetRewardedOutcome(RewardedOutcome::Skipped);
            s.Settings().skipAfterSeconds = 2.0f;
        }
        s.ShowRewarded();
        Seconds(1);
        EXPECT_TRUE(heard.empty()) << "nothing is reported while it plays";
        // One second has played. The two close cases end it here, while the others run 3 s more,
        // which completes the 4 s or passes the skip at 2 s.
        if (c.end == End::CloseCall)
            s.CloseShownAd();
        else if (c.end == End::CloseButton)
            EXPECT_TRUE(s.CloseButton()->Click());
        else
            Seconds(3);
        EXPECT_FALSE(s.IsAdShowing());
        // Comparing the whole list also proves that the listener of the other outcome stayed
        // silent.
        EXPECT_EQ(heard, std::vector<std::string>{c.heard});
        EXPECT_EQ(m_log.Count(c.line), 1);
        const bool completed = c.end == End::WatchToEnd;
        EXPECT_EQ(s.Counts().rewardedCompleted, completed ? 1 : 0);
        EXPECT_EQ(s.Counts().rewardedSkipped, completed ? 0 : 1);
        // Runs on past the 4 s length, so an advertisement closed early cannot report again when
        // its time would have been up.
        Seconds(5);
        EXPECT_EQ(heard.size(), 1u) << "one outcome per show";
    }
}

TEST_F(MobileServicesTest, NotificationsCarryTheConfiguredNetworkAndPlacement)
{
    MobileServices& s = S();
    s.Settings().networkName = "TestNet";
    s.Settings().rewardedPlacement = "fuelRefill";
    s.SetRewardedReady(true);
    ListenCompleted();
    s.ShowRewarded();
    s.Settings().networkName = "Renamed"; // a running ad keeps the name it was shown with
    Seconds(s.Settings().rewardedSeconds);
    EXPECT_EQ(heard, std::vector<std::string>{"completed|TestNet|fuelRefill"});
}

TEST_F(MobileServicesTest, UnsubscribedListenersHearNothing)
{
    MobileServices& s = S();
    s.SetRewardedReady(true);
    const ui::ListenerId completed = ListenCompleted();
    const ui::ListenerId skipped = ListenSkipped();
    ASSERT_NE(completed, skipped);
    // A listener that removes another during the same notification: the removed one is not called.
    ui::ListenerId later = 0;
    // Must be added before the listener it removes, so that it is called first. It captures the id
    // by reference because that id is only known once ListenSkipped returns below.
    s.AddRewardedSkippedListener(
        [&](const std::string&, const std::string&)
        {
            heard.push_back("remover");
            s.RemoveRewardedListener(later);
        });
    later = ListenSkipped();

    s.RemoveRewardedListener(skipped);
    s.ShowRewarded();
    s.CloseShownAd();
    EXPECT_EQ(heard, std::vector<std::string>{"remover"});

    s.RemoveRewardedListener(completed);
    // Forced readiness outlasts a show, so a second one can start at once. This one completes, and
    // with the completed listener gone nothing is added.
    s.ShowRewarded();
    Seconds(s.Settings().rewardedSeconds);
    EXPECT_EQ(heard.size(), 1u);
    // The one left is the remover, which nobody unsubscribed.
    EXPECT_EQ(s.RewardedListenerCount(), 1u);
}

TEST_F(MobileServicesTest, ForcedReadinessOverridesLoading)
{
    MobileServices& s = S();
    // Ten seconds is five times the default load time, so only the forced state can keep it from
    // being ready.
    s.SetInterstitialReady(false);
    Seconds(10);
    EXPECT_FALSE(s.IsInterstitialReady());
    s.ShowInterstitial();
    EXPECT_FALSE(s.IsAdShowing());
    EXPECT_EQ(m_log.Count("Ads: interstitial not ready; nothing shown"), 1);
    EXPECT_EQ(s.Counts().interstitialShown, 0);

    // Lifting the block starts a whole load from that moment.
    s.Settings().interstitialReadiness = AdReadiness::AfterLoad;
    // The ten seconds spent blocked do not count towards the load: 119 frames are too few and the
    // 120th makes it ready.
    E().StepFrames(2 * kFramesPerSecond - 1);
    EXPECT_FALSE(s.IsInterstitialReady());
    E().Step();
    EXPECT_TRUE(s.IsInterstitialReady());

    // Forced off withdraws a loaded ad; forced on makes one ready at once, also after a show.
    s.SetInterstitialReady(false);
    EXPECT_FALSE(s.IsInterstitialReady());
    s.SetInterstitialReady(true);
    EXPECT_TRUE(s.IsInterstitialReady());
    s.ShowInterstitial();
    s.CloseShownAd();
    EXPECT_EQ(m_log.Count("Ads: interstitial closed early"), 1);
    // No frame has run since the close, so a forced advertisement needs no new load.
    EXPECT_TRUE(s.IsInterstitialReady());
}

TEST_F(MobileServicesTest, OneAdAtATime)
{
    MobileServices& s = S();
    s.SetInterstitialReady(true);
    s.SetRewardedReady(true);
    ListenCompleted();
    s.ShowRewarded();
    // Refused although it is forced ready, and not counted as shown.
    s.ShowInterstitial();
    EXPECT_EQ(m_log.Count("Ads: an advertisement is already on screen; interstitial not shown"), 1);
    EXPECT_EQ(s.ShownKind(), AdKind::Rewarded);
    EXPECT_EQ(s.Counts().interstitialShown, 0);
    s.CloseShownAd();
    // The second close finds nothing on screen and only logs. A count of one shows that the first
    // close did not take that path.
    s.CloseShownAd();
    EXPECT_EQ(m_log.Count("Ads: no advertisement on screen to close"), 1);
}

TEST_F(MobileServicesTest, BannersSitAtTheirEdgeOncePerPosition)
{
    MobileServices& s = S();
    s.ShowBanner(BannerPosition::Top);
    // A repeat at the same edge makes no second banner, yet it still counts as a request: the top
    // ends with 2 requests and one object.
    s.ShowBanner(BannerPosition::Top);
    s.ShowBanner(BannerPosition::Bottom, BannerSize::Standard);
    E().Step();
    LoadScene("First");

    struct Case
    {
        BannerPosition position;
        const char* objectName;
        // Expected y of both the lower anchor and the pivot: 1 pins the banner to the top of the
        // screen, 0 to the bottom.
        float edge;
        int requests;
    };
    for (const Case c : {Case{BannerPosition::Top, "Banner Top", 1.0f, 2},
                         Case{BannerPosition::Bottom, "Banner Bottom", 0.0f, 1}})
    {
        SCOPED_TRACE(c.objectName);
        AdBanner* banner = s.Banner(c.position);
        ASSERT_NE(banner, nullptr);
        EXPECT_EQ(E().FindObject(c.objectName), &banner->Object());
        EXPECT_EQ(banner->Requests(), c.requests);
        EXPECT_EQ(banner->Size(), BannerSize::Standard);
        const RectLayout* rect = banner->Object().Node().Rect();
        ASSERT_NE(rect, nullptr);
        EXPECT_EQ(rect->anchorMin.y, c.edge);
        EXPECT_EQ(rect->pivot.y, c.edge);
        const ui::Text* label = banner->Object().GetComponentInChildren<ui::Text>();
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->GetText(), "Advertisement");
    }
    EXPECT_EQ(E().FindComponents<AdBanner>().size(), 2u);
    EXPECT_EQ(s.Counts().bannerTop, 2);
    EXPECT_EQ(s.Counts().bannerBottom, 1);
    EXPECT_EQ(m_log.Count("Ads: banner shown (top)"), 1);
    EXPECT_EQ(m_log.Count("Ads: banner already shown (top)"), 1);
}

TEST_F(MobileServicesTest, CountsEveryKindUntilReset)
{
    MobileServices& s = S();
    s.SetInterstitialReady(true);
    s.SetRewardedReady(true);
    // Requests are noted by the caller and kept apart from shows, so two requests and one show
    // must give 2 and 1, not 3.
    s.NoteRequest(AdKind::Interstitial);
    s.NoteRequest(AdKind::Interstitial);
    s.NoteRequest(AdKind::Rewarded);
    s.ShowInterstitial();
    s.CloseShownAd();
    s.ShowRewarded();
    s.CloseShownAd();
    s.RequestStoreRating();
    s.ShowBanner(BannerPosition::Bottom);

    // Fields not set here must compare equal to their defaults, so a count that goes up by mistake
    // fails too. The rewarded advertisement closed early counts both as shown and as skipped.
    AdRequestCounts expected;
    expected.bannerBottom = 1;
    expected.interstitialRequests = 2;
    expected.interstitialShown = 1;
    expected.rewardedRequests = 1;
    expected.rewardedShown = 1;
    expected.rewardedSkipped = 1;
    expected.ratingRequests = 1;
    EXPECT_EQ(s.Counts(), expected);
    EXPECT_EQ(m_log.Count("Ads: interstitial requested"), 2);
    EXPECT_EQ(m_log.Count("Mobile services: store rating prompt requested"), 1);
    s.ResetCounts();
    EXPECT_EQ(s.Counts(), AdRequestCounts{});
}

TEST_F(MobileServicesTest, DestroyingTheServiceMidAdRestoresAudio)
{
    MobileServices& s = S();
    s.SetRewardedReady(true);
    ListenCompleted();
    s.ShowRewarded();
    // The service is gone from here on, so s must not be used again; what follows asks the engine
    // and the static Find.
    E().DestroyImmediate(&s.Object());
    EXPECT_FALSE(E().App().Audio().paused);
    EXPECT_EQ(MobileServices::Find(), nullptr);
    // Long enough to show that an advertisement cut off with its service reports neither outcome.
    Seconds(20);
    EXPECT_TRUE(heard.empty());
}

TEST_F(MobileServicesTest, InterstitialsArePacedLikeAWellRunNetworkRewardedOnesNever)
{
    // Keeps the default start delay, gap and finished level rule, which S() alone would have
    // switched off.
    MobileServices& s = Paced();
    Seconds(3.0); // both kinds have loaded
    EXPECT_TRUE(s.IsRewardedReady()) << "a refill the player asks for is never held back";
    EXPECT_FALSE(s.IsInterstitialReady());
    EXPECT_EQ(s.InterstitialPacing(), "no level finished yet");
    // The missing level is reported first; once it is noted, the start delay is the next rule in
    // the way.
    s.NoteLevelFinished();
    EXPECT_EQ(s.InterstitialPacing(), "too soon after start");
    s.ShowInterstitial();
    EXPECT_EQ(m_log.Count("Ads: interstitial held back (too soon after start); nothing shown"), 1);
    EXPECT_FALSE(s.IsAdShowing());

    Seconds(57.0); // 60 s after the start
    s.SetInPlay(true);
    EXPECT_FALSE(s.IsInterstitialReady()) << "none while the player drives";
    s.SetInPlay(false);
    ASSERT_TRUE(s.IsInterstitialReady());
    s.ShowInterstitial();
    // The 3 s after the end cover the 2 s load of the next advertisement, so only the gap can hold
    // it back. Waiting the gap less those 3 s then completes the gap exactly.
    Seconds(s.Settings().interstitialSeconds + 3.0);
    ASSERT_FALSE(s.IsAdShowing());
    EXPECT_EQ(s.InterstitialPacing(), "too soon after the last advertisement");
    Seconds(s.Settings().interstitialGapSeconds - 3.0);
    EXPECT_TRUE(s.IsInterstitialReady()) << "the gap after the last one has passed";

    s.SetInterstitialReady(true);
    s.SetInPlay(true);
    EXPECT_TRUE(s.IsInterstitialReady()) << "forced readiness ignores the pacing";
}
