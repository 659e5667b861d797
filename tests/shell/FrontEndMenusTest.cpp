/*
 * Calls the button handlers of the front-end menus directly, or taps the back key, and checks the
 * resulting menu stack, ad requests, opened addresses, settings and quit requests. StartGame
 * brings up the menus and the game manager; scene loads asked for by a handler happen in the next
 * step. The fixture's requests, builds and service counts pile up, so a test that compares them
 * clears them first. MakeEngine stands for a new run of the program, while stored settings outlast
 * it.
 */
#include "MenuFlowTest.h"
#include "shell/BuildSettings.h"
#include "shell/DriverInfoMenu.h"

#include <functional>

using namespace Quillmar::UI;
using shell_test::Names;

namespace
{
class FrontEndMenusTest : public shell_test::MenuFlowTest
{
protected:
    // Counts the quit confirmations that exist in the engine, which can differ from what
    // QuitMenu::quitMenu() refers to.
    int QuitMenus() { return static_cast<int>(E().FindComponents<QuitMenu>().size()); }
    void PressBack()
    {
        E().GetInput().TapKey(engine::KeyCode::Escape);
        // A tapped key is only seen by the game during a step, so the effects can be checked right
        // after this returns.
        E().Step();
    }
};
} // namespace

TEST_F(FrontEndMenusTest, HandlersOpenTheirMenuBeforeAskingForAnInterstitial)
{
    struct Case
    {
        const char* name;
        // Brings up the menu that owns the handler. It runs before the counters are cleared, so
        // whatever it requests is not charged to the press.
        std::function<void()> before;
        std::function<void()> press;
        // Bottom to top; the last name is also the one menu expected to be visible.
        Names stack;
        std::string scene; ///< active scene once the handler's load (if any) happened
        // Each entry reads kind@menu@time scale, taken when the request was made. The entry
        // interstitial@SettingsMenu@1 therefore proves that the settings menu was already open
        // when the ad was asked for.
        std::vector<std::string> requests;
        bool quits = false;
    };
    const Case cases[] = {
        {"play",
         {},
         [] { MainMenu::Instance()->OnPlayPressed(); },
         {"MainMenu", "MissionSelectModeMenu"},
         "Main_Menu",
         {"interstitial@MissionSelectModeMenu@1"}},
        {"settings",
         {},
         [] { MainMenu::Instance()->OnSettingsPressed(); },
         {"MainMenu", "SettingsMenu"},
         "Main_Menu",
         {"interstitial@SettingsMenu@1"}},
        {"messages",
         {},
         [] { MainMenu::Instance()->OnMessagePressed(); },
         {"MainMenu", "MessageMenu"},
         "Main_Menu",
         {"interstitial@MessageMenu@1"}},
        {"quit",
         {},
         [] { MainMenu::Instance()->OnApplicationQuitPressed(); },
         {"MainMenu"},
         "Main_Menu",
         {},
         true},
        {"mission mode",
         [] { MissionSelectModeMenu::Open(); },
         [] { MissionSelectModeMenu::Instance()->OnMissionModeSelect(); },
         {"MainMenu", "MissionSelectModeMenu", "LevelSelectMenu"},
         "Main_Menu",
         {"interstitial@LevelSelectMenu@1"}},
        {"free roam",
         [] { MissionSelectModeMenu::Open(); },
         [] { MissionSelectModeMenu::Instance()->OnFreeRoamModeSelect(); },
         {"MainMenu", "MissionSelectModeMenu", "GameMenu"},
         "FreeRoam",
         {}},
        {"level button",
         [] { LevelSelectMenu::Open(); },
         [] { LevelSelectMenu::Instance()->OnLevelPressed("Level2"); },
         {"MainMenu", "LevelSelectMenu", "GameMenu"},
         "Main_Menu",
         {}},
    };
    // Each case runs with and without an ad ready. The request and the menu change must be the
    // same both times; only the number of ads shown differs.
    for (const bool ready : {true, false})
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::string(c.name) + (ready ? ", ad ready" : ", no ad ready"));
            // A new engine for each case keeps the menu stack and quit flag of one handler from
            // reaching the next.
            MakeEngine();
            // Must come before StartGame, whose own build of Main_Menu is the single one expected
            // at the end.
            builds.clear();
            StartGame();
            SetAdsReady(ready);
            if (c.before)
                c.before();
            requests.clear();
            Services().ResetCounts();

            c.press();
            EXPECT_EQ(StackNames(), c.stack);
            EXPECT_EQ(VisibleMenus(), Names{c.stack.back()});
            EXPECT_EQ(requests, c.requests);
            // With one expected request this is 1 when an ad is ready and 0 when none is; with an
            // empty list it is 0 either way.
            EXPECT_EQ(Services().Counts().interstitialShown, ready ? static_cast<int>(c.requests.size()) : 0);
            EXPECT_EQ(E().App().QuitRequested(), c.quits);
            // Carries out a pending load. Stack and requests are checked before it, so they show
            // what the press itself did.
            E().Step();
            EXPECT_EQ(ActiveScene(), c.scene);
            EXPECT_EQ(builds["Main_Menu"], 1) << "no handler here reloads the menu scene";
            EXPECT_EQ(E().TimeScale(), 1.0f);
        }
}

TEST_F(FrontEndMenusTest, WebLinksOpenTheBuildsAddresses)
{
    StartGame();
    const WebLinks& links = BuildSettings::Get().webLinks;
    // Neither menu has been opened: their instances exist while hidden, and the handlers work on
    // them. The expected list follows the order of these calls, so the two must be changed
    // together.
    SettingsMenu::Instance()->OnHelpPressed();
    MessageMenu::Instance()->OnTwitterPressed();
    MessageMenu::Instance()->OnFacebookPressed();
    MessageMenu::Instance()->OnSmilePressed();
    MainMenu::Instance()->RateUS();
    EXPECT_EQ(E().App().OpenedUrls(),
              (std::vector<std::string>{links.helpVideosUrl, links.twitterUrl, links.facebookUrl,
                                        links.ownStoreUrl, links.rateUsUrl}));
    for (const std::string& url : E().App().OpenedUrls())
        EXPECT_TRUE(engine::Application::IsWebAddress(url)) << url;
}

TEST_F(FrontEndMenusTest, FirstSettingsOpeningResetsTheControlTypeOncePerRun)
{
    // Stores 1, a value that differs from the reset value 0, so that a reset can be seen.
    E().Settings().SetInt("ControlManager", 1);
    StartGame();
    EXPECT_EQ(E().Settings().GetInt("ControlManager"), 1) << "hidden menus have not started";
    MainMenu::Instance()->OnSettingsPressed();
    // The reset happens when the menu first starts, which takes a step after it has been opened.
    E().Step();
    EXPECT_EQ(E().Settings().GetInt("ControlManager"), 0);

    // The player picks the buttons; later openings in this run keep the choice.
    E().Settings().SetInt("ControlManager", 1);
    SettingsMenu::Instance()->OnBackPressed();
    E().Step();
    MainMenu::Instance()->OnSettingsPressed();
    E().Step();
    EXPECT_EQ(E().Settings().GetInt("ControlManager"), 1);

    // A new run resets it again the first time.
    MakeEngine();
    StartGame();
    EXPECT_EQ(E().Settings().GetInt("ControlManager"), 1);
    MainMenu::Instance()->OnSettingsPressed();
    E().Step();
    EXPECT_EQ(E().Settings().GetInt("ControlManager"), 0);
}

TEST_F(FrontEndMenusTest, GameManagerSetsPacingAndAsksForOneRatingAfterThreeSeconds)
{
    StartGame();
    GameManager* manager = GameManager::Instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(E().App().TargetFrameRate(), 60);
    EXPECT_EQ(E().App().Quality().vSyncCount, 0);
    // The first activation ran in the last frame of StartGame: 3 s from there.
    E().StepFrames(3 * kFramesPerSecond - 1);
    EXPECT_EQ(Services().Counts().ratingRequests, 0);
    E().Step();
    EXPECT_EQ(Services().Counts().ratingRequests, 1);

    // Back in the main menu scene: its second manager destroys itself and asks for nothing.
    EnterScene(2);
    EnterScene(1);
    Seconds(5);
    EXPECT_EQ(GameManager::Instance(), manager);
    EXPECT_EQ(E().FindComponents<GameManager>().size(), 1u);
    EXPECT_EQ(Services().Counts().ratingRequests, 1);
    EXPECT_EQ(m_log.Count("Mobile services: store rating prompt requested"), 1);
}

TEST_F(FrontEndMenusTest, BackKeyTwiceLeavesOneQuitConfirmation)
{
    StartGame();
    // Two log lines tell the cases apart: "called" appears on each press, "is null" only when no
    // confirmation exists and one has to be made.
    PressBack();
    EXPECT_EQ(m_log.Count("Quit menu called"), 1);
    EXPECT_EQ(m_log.Count("Quit menu is null"), 1);
    QuitMenu* shown = QuitMenu::quitMenu();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->Object().Parent(), nullptr) << "made at the scene root";
    EXPECT_EQ(shown->Object().OwnerScene()->Name(), "Main_Menu");

    // The second press finds the first confirmation, so the same object stays and the "is null"
    // count remains at 1.
    PressBack();
    E().Step();
    EXPECT_EQ(m_log.Count("Quit menu called"), 2);
    EXPECT_EQ(m_log.Count("Quit menu is null"), 1);
    EXPECT_EQ(QuitMenus(), 1);
    EXPECT_EQ(QuitMenu::quitMenu(), shown);

    shown->OnQuitPressed();
    EXPECT_TRUE(E().App().QuitRequested());
}

TEST_F(FrontEndMenusTest, CancelledConfirmationMakesWayForANewOne)
{
    StartGame();
    PressBack();
    QuitMenu* first = QuitMenu::quitMenu();
    ASSERT_NE(first, nullptr);
    first->OnCancelPressed();
    // The cancelled confirmation is gone after this step. The next press then finds none, logs "is
    // null" again and makes a new one.
    E().Step();
    EXPECT_EQ(QuitMenus(), 0);
    // Restarts the log counts, so the checks below see the next press alone.
    m_log.Clear();

    PressBack();
    EXPECT_EQ(m_log.Count("Quit menu is null"), 1);
    EXPECT_EQ(m_log.Count("Quit menu called"), 1);
    EXPECT_EQ(QuitMenus(), 1);
    EXPECT_FALSE(E().App().QuitRequested());

    // A scene load takes the confirmation with the scene.
    EnterScene(2);
    EXPECT_EQ(QuitMenus(), 0);
}

TEST_F(FrontEndMenusTest, BackKeyWithoutATemplateOnlyLogs)
{
    StartGame();
    // Clears the template the confirmation is made from. The press is still logged, but no object
    // may appear.
    GameManager::Instance()->quitMenu = {};
    PressBack();
    EXPECT_EQ(m_log.Count("Quit menu called"), 1);
    EXPECT_EQ(QuitMenus(), 0);
}

TEST_F(FrontEndMenusTest, MenusWithoutAManagerOrAFacadeDoOnlyTheirOwnStep)
{
    StartGame();
    // The facade goes away: handlers still open their menus and request nothing.
    E().DestroyImmediate(&Quillmar::Ads::AdsManager::Instance()->Object());
    Services().ResetCounts();
    MainMenu::Instance()->OnPlayPressed();
    EXPECT_EQ(StackNames(), (Names{"MainMenu", "MissionSelectModeMenu"}));
    // Waits so that a request made with some delay would be counted too.
    Seconds(2);
    EXPECT_EQ(Services().Counts(), engine::mobile::AdRequestCounts{});

    // No template for the driver info menu: opening it does nothing.
    DriverInfoMenu::Open();
    EXPECT_EQ(StackNames(), (Names{"MainMenu", "MissionSelectModeMenu"}));
}
