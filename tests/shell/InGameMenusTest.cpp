/*
 * Plays through the menus of a running level: pause, win, loss and out of fuel. Handlers are
 * called directly and the tests compare the menu stack, time scale, ad requests and scene builds,
 * then step once to let a requested load happen. Time scale ties the tests together, since pausing
 * freezes the game one second after the menu opens and leaving has to undo or cancel that.
 * Rewarded ads reach the fuel menu through listeners on the mobile services, which exist only
 * while that menu is shown.
 */
#include "MenuFlowTest.h"

#include <functional>

using namespace Quillmar::UI;
using shell_test::Names;

namespace
{
class InGameMenusTest : public shell_test::MenuFlowTest
{
protected:
    /// Pause, then let the freeze happen.
    void PauseAndFreeze()
    {
        GameMenu::Instance()->OnPausePressed();
        // The freeze comes 1 s after the menu opens; the other half second is margin.
        Seconds(1.5);
    }
    void RunOutOfFuel()
    {
        Truck()->amount(0.0f);
        FuelMenu::Open();
        // Gives the opened menu a frame, after which it holds the truck's fuel module.
        E().Step();
    }
    /// Shows a rewarded advertisement and lets the simulated viewer watch or skip it.
    void WatchRewarded(engine::mobile::RewardedOutcome outcome)
    {
        // Readiness and outcome have to be set before the ad is shown. The ad is started on the
        // services directly, not by the fuel menu's button, so the menu reacts only if it is
        // listening at that moment.
        Services().SetRewardedReady(true);
        Services().SetRewardedOutcome(outcome);
        Services().ShowRewarded();
        // Runs for the length of the ad plus half a second, so the outcome has been reported when
        // this returns.
        Seconds(Services().Settings().rewardedSeconds + 0.5);
    }
};
} // namespace

TEST_F(InGameMenusTest, EveryHandlerInOrder)
{
    struct Case
    {
        const char* name;
        std::function<void()> before; ///< from [game] in Level1, time running
        std::function<void()> press;
        // A menu can have more than one entry: replaying after a loss puts a second GameMenu on
        // top of the level's own.
        Names stack;                       ///< from the level's in-game entry up, right after the press
        float timeScale;                   ///< right after the press
        std::string scene;                 ///< after the frame that performs a requested load
        // Tells a restart from staying: both leave Level1 active, but a restart brings the count
        // to 2.
        int level1Builds;                  ///< times Level1 was built by then
        // Entries read kind@menu@time scale. Resume gives interstitial@PauseMenu@0, so it asks
        // while the pause menu is still open and the game still frozen; replay after a win gives
        // interstitial@GameMenu@1, so it asks after going back to the in-game menu.
        std::vector<std::string> requests; ///< during the press
    };
    const auto frozen = [this] { PauseAndFreeze(); };
    const auto won = [] { LevelCompleteMenu::Open(); };
    const auto lost = [] { LevelLoseMenu::Open(); };
    // A scale of 0.5 differs from both frozen and running. Getting fuel must leave it at 0.5,
    // while the main menu and restart handlers must set it to 1.
    const auto dry = [this]
    {
        RunOutOfFuel();
        E().SetTimeScale(0.5f); // whatever froze the game, leaving the fuel menu runs it again
    };
    const Case cases[] = {
        {"pause",
         {},
         [] { GameMenu::Instance()->OnPausePressed(); },
         {"GameMenu", "PauseMenu"},
         1.0f,
         "Level1",
         1,
         {"interstitial@PauseMenu@1"}},
        {"resume",
         frozen,
         [] { PauseMenu::Instance()->OnResumePressed(); },
         {"GameMenu"},
         1.0f,
         "Level1",
         1,
         {"interstitial@PauseMenu@0"}},
        {"pause restart",
         frozen,
         [] { PauseMenu::Instance()->OnRestartPressed(); },
         {"GameMenu"},
         1.0f,
         "Level1",
         2,
         {}},
        {"pause main menu",
         frozen,
         [] { PauseMenu::Instance()->OnMainMenuPressed(); },
         {"GameMenu", "PauseMenu", "MainMenu", "MainMenu"},
         1.0f,
         "Main_Menu",
         1,
         {}},
        {"pause settings",
         frozen,
         [] { PauseMenu::Instance()->OnSettingsPressed(); },
         {"GameMenu", "PauseMenu", "SettingsMenu"},
         1.0f,
         "Level1",
         1,
         {"interstitial@SettingsMenu@1"}},
        {"pause quit",
         frozen,
         [] { PauseMenu::Instance()->OnQuitPressed(); },
         {"GameMenu", "PauseMenu"},
         0.0f,
         "Level1",
         1,
         {}},
        {"next level",
         won,
         [] { LevelCompleteMenu::Instance()->OnNextLevelPressed(); },
         {"GameMenu"},
         1.0f,
         "Level2",
         1,
         {}},
        {"replay after a win",
         won,
         [] { LevelCompleteMenu::Instance()->OnRePlayPressed(); },
         {"GameMenu"},
         1.0f,
         "Level1",
         2,
         {"interstitial@GameMenu@1"}},
        {"main menu after a win",
         won,
         [] { LevelCompleteMenu::Instance()->OnMainMenuPressed(); },
         {"GameMenu", "LevelCompleteMenu", "MainMenu", "MainMenu"},
         1.0f,
         "Main_Menu",
         1,
         {"interstitial@MainMenu@1"}},
        {"replay after a loss",
         lost,
         [] { LevelLoseMenu::Instance()->OnReplayPressed(); },
         {"GameMenu", "GameMenu"},
         1.0f,
         "Level1",
         2,
         {}},
        {"main menu after a loss",
         lost,
         [] { LevelLoseMenu::Instance()->OnMainMenuPressed(); },
         {"GameMenu", "LevelLoseMenu", "MainMenu", "MainMenu"},
         1.0f,
         "Main_Menu",
         1,
         {}},
        {"get fuel",
         dry,
         [] { FuelMenu::Instance()->OnGetFuelPressed(); },
         {"GameMenu", "FuelMenu"},
         0.5f,
         "Level1",
         1,
         {"rewarded@FuelMenu@0.5"}},
        {"fuel main menu",
         dry,
         [] { FuelMenu::Instance()->OnMainMenuPressed(); },
         {"GameMenu", "FuelMenu", "MainMenu", "MainMenu"},
         1.0f,
         "Main_Menu",
         1,
         {}},
        {"fuel restart",
         dry,
         [] { FuelMenu::Instance()->OnRestartPressed(); },
         {"GameMenu"},
         1.0f,
         "Level1",
         2,
         {}},
    };
    for (const bool ready : {true, false})
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::string(c.name) + (ready ? ", ads ready" : ", no ads ready"));
            // Each case needs its own engine, because several handlers load a scene, change the
            // time scale or leave extra menus on the stack.
            MakeEngine();
            builds.clear();
            StartLevel();
            if (c.before)
                c.before();
            // Set after the preparation, since pausing asks for an interstitial of its own.
            // Requests and counts are then cleared, so they cover the press alone.
            SetAdsReady(ready);
            requests.clear();
            Services().ResetCounts();

            c.press();
            EXPECT_EQ(LevelStack(), c.stack);
            EXPECT_EQ(VisibleMenus(), Names{c.stack.back()});
            EXPECT_EQ(E().TimeScale(), c.timeScale);
            EXPECT_EQ(requests, c.requests);
            // Interstitial and rewarded ads are added up, so one check fits both kinds: getting
            // fuel shows one rewarded ad when ready and none otherwise, though the request is made
            // both times.
            const int shown = Services().Counts().interstitialShown + Services().Counts().rewardedShown;
            EXPECT_EQ(shown, ready ? static_cast<int>(c.requests.size()) : 0);
            // Loads wait for this step. The stack and time scale above are therefore those of the
            // old scene, already prepared for the new one.
            E().Step();
            EXPECT_EQ(ActiveScene(), c.scene);
            EXPECT_EQ(builds["Level1"], c.level1Builds);
        }
}

TEST_F(InGameMenusTest, PauseFreezesExactlyOneSecondAfterTheMenuOpened)
{
    StartLevel();
    GameMenu::Instance()->OnPausePressed();
    EXPECT_FALSE(GameMenu::Instance()->Object().ActiveSelf()) << "the in-game menu is hidden at once";
    // One frame short of a second the game must still run; the next step is the one that freezes
    // it.
    E().StepFrames(kFramesPerSecond - 1);
    EXPECT_EQ(E().TimeScale(), 1.0f);
    E().Step();
    EXPECT_EQ(E().TimeScale(), 0.0f);
    Seconds(5);
    EXPECT_EQ(E().TimeScale(), 0.0f);
    PauseMenu::Instance()->OnResumePressed();
    EXPECT_EQ(E().TimeScale(), 1.0f);
    // Long enough for a leftover freeze to strike again after the resume.
    Seconds(5);
    EXPECT_EQ(E().TimeScale(), 1.0f);
}

TEST_F(InGameMenusTest, LeavingThePauseMenuWithinTheSecondCancelsTheFreeze)
{
    // Each way out of the pause menu, taken half a second after it opened, has to drop the pending
    // freeze. Otherwise the game would stop half a second later with the pause menu already left.
    const std::pair<const char*, std::function<void()>> leaves[] = {
        {"resume", [] { PauseMenu::Instance()->OnResumePressed(); }},
        {"restart", [] { PauseMenu::Instance()->OnRestartPressed(); }},
        {"settings", [] { PauseMenu::Instance()->OnSettingsPressed(); }},
        {"main menu", [] { PauseMenu::Instance()->OnMainMenuPressed(); }},
        {"back button", [] { PauseMenu::Instance()->OnBackPressed(); }},
    };
    for (const auto& [name, leave] : leaves)
    {
        SCOPED_TRACE(name);
        MakeEngine();
        StartLevel();
        GameMenu::Instance()->OnPausePressed();
        Seconds(0.5);
        leave();
        EXPECT_FALSE(GameMenu::FreezePending());
        // Passes the moment when the dropped freeze would have come, as well as any scene load the
        // handler asked for.
        Seconds(3);
        EXPECT_EQ(E().TimeScale(), 1.0f);
    }
}

TEST_F(InGameMenusTest, PausingAgainAfterAResumeFreezesOnceMore)
{
    StartLevel();
    GameMenu::Instance()->OnPausePressed();
    Seconds(0.5);
    PauseMenu::Instance()->OnResumePressed();
    GameMenu::Instance()->OnPausePressed();
    // This is 1.25 s after the first pause and 0.75 s after the second. A surviving first freeze
    // would have struck at 1 s; the second is due at 1.5 s, which the next quarter second reaches.
    Seconds(0.75);
    EXPECT_EQ(E().TimeScale(), 1.0f) << "the first, cancelled freeze does not come back";
    Seconds(0.25);
    EXPECT_EQ(E().TimeScale(), 0.0f);
}

TEST_F(InGameMenusTest, MenuFlowOfALevel)
{
    StartLevel();
    EXPECT_EQ(LevelStack(), Names{"GameMenu"});

    PauseAndFreeze();
    EXPECT_EQ(LevelStack(), (Names{"GameMenu", "PauseMenu"}));
    EXPECT_EQ(E().TimeScale(), 0.0f);
    PauseMenu::Instance()->OnResumePressed();
    EXPECT_EQ(LevelStack(), Names{"GameMenu"});
    EXPECT_EQ(E().TimeScale(), 1.0f);

    LevelCompleteMenu::Open(); // the goal zone
    LevelCompleteMenu::Instance()->OnRePlayPressed();
    EXPECT_EQ(LevelStack(), Names{"GameMenu"});
    // The transition is made in the old scene during the press, so it exists until the step that
    // loads Level1 again.
    EXPECT_NE(E().FindObject("Transition"), nullptr);
    E().Step();
    EXPECT_EQ(builds["Level1"], 2);
    EXPECT_EQ(E().FindObject("Transition"), nullptr) << "the transition went with the old scene";

    LevelLoseMenu::Open(); // the failure zone
    LevelLoseMenu::Instance()->OnReplayPressed();
    E().Step();
    // Unlike the replay after a win, this one opens the in-game menu anew, which leaves two
    // entries for the same menu.
    EXPECT_EQ(LevelStack(), (Names{"GameMenu", "GameMenu"}));
    GameMenu::Close();
    EXPECT_EQ(VisibleMenus(), Names{"GameMenu"}) << "closing one entry shows the same menu";

    RunOutOfFuel();
    // A skipped ad leaves the tank at 0 and the fuel menu on top, so the player can try again.
    WatchRewarded(engine::mobile::RewardedOutcome::Skipped);
    EXPECT_EQ(Truck()->amount(), 0.0f);
    EXPECT_EQ(LevelStack(), (Names{"GameMenu", "FuelMenu"}));
    // A completed ad writes 100 and opens the in-game menu above the fuel menu, which hides the
    // fuel menu and ends its listening.
    WatchRewarded(engine::mobile::RewardedOutcome::Completed);
    EXPECT_EQ(Truck()->amount(), 100.0f) << "not clamped to the capacity of " << kTruckCapacity;
    EXPECT_EQ(LevelStack(), (Names{"GameMenu", "FuelMenu", "GameMenu"}));

    // Hidden, the fuel menu hears nothing.
    Truck()->amount(7.0f);
    WatchRewarded(engine::mobile::RewardedOutcome::Completed);
    WatchRewarded(engine::mobile::RewardedOutcome::Skipped);
    EXPECT_EQ(Truck()->amount(), 7.0f);
    EXPECT_EQ(LevelStack(), (Names{"GameMenu", "FuelMenu", "GameMenu"}));
}

TEST_F(InGameMenusTest, SkippedRewardEmptiesWhatWasLeft)
{
    StartLevel();
    FuelMenu::Open();
    E().Step();
    // Fuel is set after the menu has opened, to show that a skipped ad writes 0 rather than
    // leaving the amount alone.
    Truck()->amount(30.0f);
    WatchRewarded(engine::mobile::RewardedOutcome::Skipped);
    EXPECT_EQ(Truck()->amount(), 0.0f);
    EXPECT_EQ(VisibleMenus(), Names{"FuelMenu"});
}

TEST_F(InGameMenusTest, FuelMenuFindsTheTruckOfALaterSceneAndSkipsTheWriteWithoutOne)
{
    StartLevel();
    // Valid only until the scene is loaded again below; it is compared before that and not used
    // afterwards.
    engine::vehicle::FuelModule* first = Truck();
    RunOutOfFuel();
    EXPECT_EQ(FuelMenu::Instance()->FuelModuleWrapper(), first);
    // Hides the fuel menu, so that opening it again later is a real reopening in the new scene.
    GameMenu::Open();

    // The level is loaded again: the held module is gone, the new truck gets the reward.
    EnterScene(2);
    engine::vehicle::FuelModule* second = Truck();
    ASSERT_NE(second, nullptr);
    // Starting from 0, the 100 checked below can only come from the reward.
    second->amount(0.0f);
    FuelMenu::Open();
    E().Step();
    WatchRewarded(engine::mobile::RewardedOutcome::Completed);
    EXPECT_EQ(second->amount(), 100.0f);
    EXPECT_EQ(FuelMenu::Instance()->FuelModuleWrapper(), second);

    // A scene without a truck: the reward opens the in-game menu and writes nothing.
    EnterScene(1);
    FuelMenu::Open();
    E().Step();
    WatchRewarded(engine::mobile::RewardedOutcome::Completed);
    // The module of the earlier truck must not linger here: the wrapper returns null and the
    // reward goes on to open the menu.
    EXPECT_EQ(FuelMenu::Instance()->FuelModuleWrapper(), nullptr);
    EXPECT_EQ(VisibleMenus(), Names{"GameMenu"});
}

TEST_F(InGameMenusTest, FuelMenuListensOnlyWhileShown)
{
    StartLevel();
    // Other parts of the game may listen too, so the check is on the difference: the fuel menu
    // adds two listeners and takes both away when another menu covers it.
    const std::size_t others = Services().RewardedListenerCount();
    FuelMenu::Open();
    EXPECT_EQ(Services().RewardedListenerCount(), others + 2);
    GameMenu::Open();
    EXPECT_EQ(Services().RewardedListenerCount(), others);
}

TEST_F(InGameMenusTest, NextLevelInTheLastSceneLeadsToTheMainMenu)
{
    StartLevel();
    // Build indices start at 0, so this is the last scene and there is no next one to load.
    EnterScene(E().Scenes().BuildCount() - 1);
    LevelCompleteMenu::Open();
    LevelCompleteMenu::Instance()->OnNextLevelPressed();
    E().Step();
    EXPECT_EQ(ActiveScene(), "Main_Menu");
    EXPECT_EQ(LevelStack(), (Names{"GameMenu", "MainMenu"}));
}

TEST_F(InGameMenusTest, EmptyTransitionStillLoads)
{
    StartLevel();
    // The hidden menu's instance already exists, so its field can be cleared before it opens. With
    // an empty template PlayTransition does nothing, and the load must not depend on it.
    LevelCompleteMenu::Instance()->transitionFaderTemplate = {};
    LevelCompleteMenu::Open();
    LevelCompleteMenu::Instance()->OnNextLevelPressed();
    E().Step();
    EXPECT_EQ(ActiveScene(), "Level2");
    EXPECT_EQ(E().FindObject("Transition"), nullptr);
}
