/*
 * Checks which ad and rating requests the menus make, and when. Each test starts the game or a
 * level in the simulated shell, opens menus or calls their handlers, lets frames pass and compares
 * the counts kept by the mobile services. Startup makes requests of its own, so tests of a single
 * menu or button first wait for those and reset the counts. What happens to an ad after the
 * request is left out of the comparison.
 */
#include "MenuFlowTest.h"

#include <functional>
#include <ostream>

using namespace Quillmar::UI;
using engine::mobile::AdRequestCounts;

namespace engine::mobile
{
// GoogleTest finds this printer through the namespace of its argument, so it has to stay in
// engine::mobile. It prints only requests; the shown, completed and skipped counts do not appear
// in a failure message.
void PrintTo(const AdRequestCounts& c, std::ostream* os)
{
    *os << "{banner top " << c.bannerTop << ", bottom " << c.bannerBottom << ", interstitial "
        << c.interstitialRequests << ", rewarded " << c.rewardedRequests << ", rating " << c.ratingRequests
        << "}";
}
} // namespace engine::mobile

namespace
{
class AdPlacementTest : public shell_test::MenuFlowTest
{
};

// Fields without a parameter keep their defaults, so comparing with the result also catches an
// unexpected bottom banner or rating request.
AdRequestCounts Requests(int bannerTop, int interstitial, int rewarded)
{
    AdRequestCounts counts;
    counts.bannerTop = bannerTop;
    counts.interstitialRequests = interstitial;
    counts.rewardedRequests = rewarded;
    return counts;
}

/// What the game asked for, leaving out what the network did with it.
AdRequestCounts RequestsOnly(AdRequestCounts counts)
{
    // Banner and rating counts stay as they are, because they are requests themselves.
    counts.interstitialShown = counts.rewardedShown = counts.rewardedCompleted = counts.rewardedSkipped = 0;
    return counts;
}
} // namespace

TEST_F(AdPlacementTest, StartingTheGameAsksForTwoTopBannersAfterOneSecond)
{
    StartGame();
    // Stops just short of the second, to show that nothing is asked for early; the half second
    // after it crosses the mark.
    E().StepFrames(kFramesPerSecond - 2);
    EXPECT_EQ(Services().Counts().bannerTop, 0);
    Seconds(0.5);
    // One from the facade, one from the main menu, both 1 s after they started.
    EXPECT_EQ(requests, (std::vector<std::string>{"banner@MainMenu@1", "banner@MainMenu@1"}));
    // Long enough to pass the rating request and to show that no third banner follows.
    Seconds(5);
    AdRequestCounts expected = Requests(2, 0, 0);
    expected.ratingRequests = 1; // the game manager's, 3 s after start
    EXPECT_EQ(RequestsOnly(Services().Counts()), expected);
}

TEST_F(AdPlacementTest, MenusAskForTheirBannerTheFirstTimeTheyAreShown)
{
    struct Case
    {
        const char* name;
        std::function<void()> open;
        // kFramesPerSecond stands for a delay of one second and 0 for a request during the first
        // activation itself.
        int framesUntilBanner; ///< after the first activation; -1: no banner
    };
    const Case cases[] = {
        {"settings", [] { SettingsMenu::Open(); }, kFramesPerSecond},
        {"level select", [] { LevelSelectMenu::Open(); }, kFramesPerSecond},
        {"mode select", [] { MissionSelectModeMenu::Open(); }, kFramesPerSecond},
        {"messages", [] { MessageMenu::Open(); }, kFramesPerSecond},
        {"in-game", [] { GameMenu::Open(); }, kFramesPerSecond},
        {"pause", [] { PauseMenu::Open(); }, 0},
        {"level complete", [] { LevelCompleteMenu::Open(); }, -1},
        {"level lose", [] { LevelLoseMenu::Open(); }, -1},
        {"fuel", [] { FuelMenu::Open(); }, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Banners depend on a menu being shown for the first time, so each case needs a new engine
        // with a game that has not opened the menu yet.
        MakeEngine();
        StartGame();
        Seconds(4);
        Services().ResetCounts();
        c.open();
        E().Step(); // first activation
        // With a delay, the frame before the last one must still show no request, which pins the
        // exact frame. The other cases skip this and are checked right after the activation.
        if (c.framesUntilBanner > 0)
        {
            E().StepFrames(c.framesUntilBanner - 1);
            EXPECT_EQ(Services().Counts().bannerTop, 0);
            E().Step();
        }
        EXPECT_EQ(RequestsOnly(Services().Counts()), Requests(c.framesUntilBanner >= 0 ? 1 : 0, 0, 0));

        // Shown again later in the run: no second banner.
        MenuManager::Instance()->CloseMenu();
        c.open();
        // Two seconds exceed the delay of one, so a second banner would have come by now. The
        // counts were not reset, hence the expected total is still 1, or 0 for menus without a
        // banner.
        Seconds(2);
        EXPECT_EQ(Services().Counts().bannerTop, c.framesUntilBanner >= 0 ? 1 : 0);
    }
}

TEST_F(AdPlacementTest, MenuHiddenWithinTheSecondAsksForNoBanner)
{
    StartGame();
    Seconds(4);
    Services().ResetCounts();
    SettingsMenu::Open();
    Seconds(0.5);
    // Closing after half a second drops the pending request, and opening again does not start a
    // new one: the first showing is used up even though it brought no banner.
    SettingsMenu::Close();
    SettingsMenu::Open();
    Seconds(2);
    EXPECT_EQ(Services().Counts().bannerTop, 0);
}

// Every handler of every menu, each from its own menu in a running level once all menus have been
// shown: only the placements of the table ask for anything.
TEST_F(AdPlacementTest, NoRequestOutsideThePlacementTable)
{
    struct Case
    {
        const char* name;
        // May be empty, as for the back key, which is pressed in the running level without opening
        // a menu first.
        std::function<void()> open; ///< the menu the handler belongs to
        std::function<void()> press;
        AdRequestCounts expected;
    };
    const auto none = Requests(0, 0, 0);
    const auto interstitial = Requests(0, 1, 0);
    const auto rewarded = Requests(0, 0, 1);
    const auto main = [] { MainMenu::Open(); };
    const auto mode = [] { MissionSelectModeMenu::Open(); };
    const auto level = [] { LevelSelectMenu::Open(); };
    const auto settings = [] { SettingsMenu::Open(); };
    const auto message = [] { MessageMenu::Open(); };
    const auto game = [] { GameMenu::Open(); };
    const auto pause = [] { PauseMenu::Open(); };
    const auto complete = [] { LevelCompleteMenu::Open(); };
    const auto lose = [] { LevelLoseMenu::Open(); };
    const auto fuel = [] { FuelMenu::Open(); };
    // Escape is handled during a step, so the lambda runs one itself. It serves as the press of
    // the back key case and as the way to open the quit menu. E() is looked up on each call and so
    // refers to the engine of the current pass.
    const auto quit = [this]
    {
        E().GetInput().TapKey(engine::KeyCode::Escape);
        E().Step();
    };
    // Each handler fetches its menu instance when it is pressed, not when the table is built,
    // because every pass creates its own engine and menus. Buttons with similar names can differ:
    // replaying after a completed level asks for an interstitial, replaying after a lost one does
    // not.
    const Case cases[] = {
        {"MainMenu.OnPlayPressed", main, [] { MainMenu::Instance()->OnPlayPressed(); }, interstitial},
        {"MainMenu.OnSettingsPressed", main, [] { MainMenu::Instance()->OnSettingsPressed(); }, interstitial},
        {"MainMenu.OnMessagePressed", main, [] { MainMenu::Instance()->OnMessagePressed(); }, interstitial},
        {"MainMenu.OnApplicationQuitPressed", main, [] { MainMenu::Instance()->OnApplicationQuitPressed(); },
         none},
        {"MainMenu.OnBackPressed", main, [] { MainMenu::Instance()->OnBackPressed(); }, none},
        {"MainMenu.RateUS", main, [] { MainMenu::Instance()->RateUS(); }, none},
        {"MissionSelectModeMenu.OnMissionModeSelect", mode,
         [] { MissionSelectModeMenu::Instance()->OnMissionModeSelect(); }, interstitial},
        {"MissionSelectModeMenu.OnFreeRoamModeSelect", mode,
         [] { MissionSelectModeMenu::Instance()->OnFreeRoamModeSelect(); }, none},
        {"LevelSelectMenu.OnLevelPressed", level,
         [] { LevelSelectMenu::Instance()->OnLevelPressed("Level2"); }, none},
        {"SettingsMenu.OnHelpPressed", settings, [] { SettingsMenu::Instance()->OnHelpPressed(); }, none},
        {"MessageMenu.OnTwitterPressed", message, [] { MessageMenu::Instance()->OnTwitterPressed(); }, none},
        {"MessageMenu.OnFacebookPressed", message, [] { MessageMenu::Instance()->OnFacebookPressed(); },
         none},
        {"MessageMenu.OnSmilePressed", message, [] { MessageMenu::Instance()->OnSmilePressed(); }, none},
        {"back key", {}, quit, none},
        {"QuitMenu.OnQuitPressed", quit, [] { QuitMenu::quitMenu()->OnQuitPressed(); }, none},
        {"QuitMenu.OnCancelPressed", quit, [] { QuitMenu::quitMenu()->OnCancelPressed(); }, none},
        {"GameMenu.OnPausePressed", game, [] { GameMenu::Instance()->OnPausePressed(); }, interstitial},
        {"PauseMenu.OnResumePressed", pause, [] { PauseMenu::Instance()->OnResumePressed(); }, interstitial},
        {"PauseMenu.OnRestartPressed", pause, [] { PauseMenu::Instance()->OnRestartPressed(); }, none},
        {"PauseMenu.OnMainMenuPressed", pause, [] { PauseMenu::Instance()->OnMainMenuPressed(); }, none},
        {"PauseMenu.OnSettingsPressed", pause, [] { PauseMenu::Instance()->OnSettingsPressed(); },
         interstitial},
        {"PauseMenu.OnQuitPressed", pause, [] { PauseMenu::Instance()->OnQuitPressed(); }, none},
        {"LevelCompleteMenu.OnNextLevelPressed", complete,
         [] { LevelCompleteMenu::Instance()->OnNextLevelPressed(); }, none},
        {"LevelCompleteMenu.OnRePlayPressed", complete,
         [] { LevelCompleteMenu::Instance()->OnRePlayPressed(); }, interstitial},
        {"LevelCompleteMenu.OnMainMenuPressed", complete,
         [] { LevelCompleteMenu::Instance()->OnMainMenuPressed(); }, interstitial},
        {"LevelLoseMenu.OnReplayPressed", lose, [] { LevelLoseMenu::Instance()->OnReplayPressed(); }, none},
        {"LevelLoseMenu.OnMainMenuPressed", lose, [] { LevelLoseMenu::Instance()->OnMainMenuPressed(); },
         none},
        {"FuelMenu.OnGetFuelPressed", fuel, [] { FuelMenu::Instance()->OnGetFuelPressed(); }, rewarded},
        {"FuelMenu.OnMainMenuPressed", fuel, [] { FuelMenu::Instance()->OnMainMenuPressed(); }, none},
        {"FuelMenu.OnRestartPressed", fuel, [] { FuelMenu::Instance()->OnRestartPressed(); }, none},
        {"FuelMenu rewarded completed", fuel,
         [] { FuelMenu::Instance()->OnRewardedCompleted("SimNet", "p"); }, none},
        {"FuelMenu rewarded skipped", fuel, [] { FuelMenu::Instance()->OnRewardedSkipped("SimNet", "p"); },
         none},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        MakeEngine();
        StartLevel();
        // Uses up the banners that menus ask for on their first showing, which would otherwise be
        // counted against the handler.
        ShowEveryMenuOnce();
        Seconds(4); // past the start's banners and rating request
        // Requests are expected in the counts even though no ad is ready, so the result does not
        // depend on one being shown.
        SetAdsReady(false);
        if (c.open)
            c.open();
        // Lets the opened menu become active before the counts are reset, so that only the press
        // and its consequences are measured.
        E().Step();
        Services().ResetCounts();
        c.press();
        // Three seconds also catch requests that come with a delay, such as a banner one second
        // after a menu opened by the press.
        Seconds(3);
        EXPECT_EQ(RequestsOnly(Services().Counts()), c.expected);
    }
}
