/*
 * Exercises scene loading behind a loading screen: by name, by appended build index, at activation
 * and from trigger zones. LoadScene() shows the screen and queues the load at once, and the scene
 * changes in the next step. For a level, a routine on the manager's object opens the game menu 4
 * game seconds later, so that object has to outlive the load. LoadNextScene() opens the game menu
 * at once, and the zones open none, which is why many tests run 5 seconds before they read the
 * stack.
 */
#include "shell/LoadingScreenManager.h"

#include "platform/loading/LoadingScreen.h"
#include "shell/ShellTest.h"

using namespace Quillmar::UI;
using namespace shell_test;

namespace
{
class LoadingScreenManagerTest : public ShellTest
{
protected:
    LoadingScreenManagerTest()
    {
        AddGameBuildList(); // 0 Splash, 1 Main_Menu, 2 Level1, 3 Level2, 4 FreeRoam
        StartManager(
            [this](MenuManager& m)
            {
                m.mainMenuTemplate = templates.main;
                m.gameMenuTemplate = templates.game;
            });
        // On a kept object, as a level select binding would be: the 4 s routine outlives the load.
        engine::SceneObject* o = Make("Loader");
        E().KeepAcrossLoads(o);
        loader = o->AddComponent<LoadingScreenManager>();
    }
    std::string ActiveName() { return E().Scenes().ActiveScene().Name(); }
    // Searches anew on each call, because the screen is destroyed once the scene is up; null means
    // none is showing.
    engine::loading::LoadingScreen* Screen() { return E().FindComponent<engine::loading::LoadingScreen>(); }

    // Stays valid through scene changes because its object is kept. Its settings are kept too and
    // carry over between the cases of a test.
    LoadingScreenManager* loader = nullptr;
};
} // namespace

TEST_F(LoadingScreenManagerTest, MainMenuSceneResumesTimeAndPushesTheMainMenuTwice)
{
    E().SetTimeScale(0.0f);
    loader->LoadScene("Main_Menu");
    EXPECT_EQ(E().TimeScale(), 1.0f);
    // One menu from the start of the manager plus two pushed by this request, all before any frame
    // has run.
    EXPECT_EQ(StackNames(), (Names{"MainMenu", "MainMenu", "MainMenu"}));
    ASSERT_NE(Screen(), nullptr);
    E().Step();
    EXPECT_EQ(ActiveName(), "Main_Menu");
    // Longer than the 4 second delay, so a game menu started by mistake would be on the stack by
    // now.
    E().StepSeconds(5.0);
    EXPECT_EQ(StackNames().back(), "MainMenu") << "no in-game menu for the main menu scene";
    EXPECT_EQ(Screen(), nullptr) << "the loading screen is gone once the scene is up";
    EXPECT_TRUE(m_log.Lines().empty());
}

TEST_F(LoadingScreenManagerTest, LevelSceneOpensTheGameMenuFourGameSecondsLater)
{
    engine::Ref<engine::SceneObject> listed(Make("Truck"));
    engine::Ref<engine::SceneObject> unlisted(Make("Crate"));
    // Being in this list is what lets the truck survive the load; the crate, made the same way,
    // goes with the old scene.
    loader->dontDestroyOnLoad.emplace_back(listed);
    loader->LoadScene("Level1");
    EXPECT_EQ(StackNames(), Names{"MainMenu"});
    E().Step();
    EXPECT_EQ(ActiveName(), "Level1");
    EXPECT_TRUE(listed);
    EXPECT_FALSE(unlisted);

    // The wait counts game time: nothing happens while the game is frozen.
    E().SetTimeScale(0.0f);
    E().StepSeconds(6.0);
    EXPECT_EQ(StackNames(), Names{"MainMenu"});
    E().SetTimeScale(1.0f);
    // 238 frames at 60 a second. The two frames below complete 240, which pins the opening to the
    // end of the 4 seconds.
    E().StepSeconds(4.0 - 2.0 / 60.0);
    EXPECT_EQ(StackNames(), Names{"MainMenu"});
    E().StepFrames(2);
    EXPECT_EQ(StackNames(), (Names{"MainMenu", "GameMenu"}));
    EXPECT_TRUE(m_log.Lines().empty());
}

TEST_F(LoadingScreenManagerTest, TheDelayedMenuNeedsTheManagersObjectToOutliveTheLoad)
{
    // The routine belongs to the manager: listing its own object keeps it (and the routine) alive.
    for (const bool listsItself : {true, false})
    {
        SCOPED_TRACE(listsItself ? "lists itself" : "left in the old scene");
        EnterScene(2);
        while (StackNames().size() > 1)
            MainMenu::Close();
        engine::SceneObject* o = Make("LevelButtonLoader");
        auto* inScene = o->AddComponent<LoadingScreenManager>();
        if (listsItself)
            inScene->dontDestroyOnLoad.emplace_back(o);
        engine::Ref<engine::SceneObject> object(o);
        inScene->LoadScene("Level2");
        // Two frames more than the delay, so a living routine has surely finished.
        E().StepSeconds(4.0 + 2.0 / 60.0);
        EXPECT_EQ(ActiveName(), "Level2");
        EXPECT_EQ(static_cast<bool>(object), listsItself);
        EXPECT_EQ(StackNames(), listsItself ? (Names{"MainMenu", "GameMenu"}) : Names{"MainMenu"});
        // The kept object would outlive the next scene change as well, so it is removed by hand
        // before the second case. In that case the reference is already empty.
        if (object)
            E().Destroy(object.Get());
    }
    EXPECT_TRUE(m_log.Lines().empty());
}

TEST_F(LoadingScreenManagerTest, UnknownSceneIsReportedAndNoMenuOpens)
{
    struct Case
    {
        const char* what;
        std::function<void()> request;
        const char* scene;
    };
    const Case cases[] = {
        {"load", [this] { loader->LoadScene("Level9"); }, "Level9"},
        // From the main menu scene (index 1) this asks for "Level1" + "1".
        {"next", [this] { loader->LoadNextScene("Level1"); }, "Level11"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The active build index is part of the name LoadNextScene() asks for, so it has to be 1
        // here.
        EnterScene(1);
        m_log.Clear();
        c.request();
        EXPECT_EQ(m_log.Count(engine::LogLevel::Warning, std::string("Loading screen: scene \"") + c.scene +
                                                             "\" is not in the build list; nothing loaded"),
                  1);
        EXPECT_EQ(m_log.Lines().size(), 1u);
        EXPECT_FALSE(E().Scenes().LoadPending());
        E().StepSeconds(5.0);
        EXPECT_EQ(StackNames(), Names{"MainMenu"});
        // A refused request must not leave a loading screen standing with no load to end it.
        EXPECT_EQ(Screen(), nullptr);
    }
}

TEST_F(LoadingScreenManagerTest, NextSceneAppendsTheActiveBuildIndexAndOpensTheGameMenuAtOnce)
{
    EnterScene(2);
    // Active index 2 gives "Level" + "2". Level2 itself has index 3: level names run one behind
    // their indexes, so appending the current index names the following level.
    loader->LoadNextScene("Level");
    EXPECT_EQ(StackNames(), (Names{"MainMenu", "GameMenu"}));
    E().Step();
    EXPECT_EQ(ActiveName(), "Level2");
}

TEST_F(LoadingScreenManagerTest, StyleChosenIsTheStyleShown)
{
    engine::loading::LoadingScreenStyle night;
    night.name = "Night";
    night.caption = "Driving into the night...";
    // Registered before the load, so that the name "Night" can be found when the screen is made.
    engine::loading::LoadingScreen::RegisterStyle(night);
    EXPECT_EQ(loader->loadingScreenStyle, "Standard");
    loader->SetStyle("Night");
    loader->LoadScene("Level1");
    // Read before any step, while the screen still exists.
    ASSERT_NE(Screen(), nullptr);
    EXPECT_EQ(Screen()->Style().name, "Night");
}

TEST_F(LoadingScreenManagerTest, StartLoadingAtStartLoadsItsSceneAtFirstActivation)
{
    auto tmpl = engine::MakeTemplate("AutoLoader",
                                     [](engine::Engine& e)
                                     {
                                         engine::SceneObject* o = e.CreateObject("AutoLoader");
                                         auto* l = o->AddComponent<LoadingScreenManager>();
                                         // Set inside the builder, so that both fields are in
                                         // place before first activation reads them.
                                         l->startLoadingAtStart = true;
                                         l->sceneName = "Level2";
                                         return o;
                                     });
    E().Instantiate(*tmpl);
    EXPECT_FALSE(E().Scenes().LoadPending()) << "waits for first activation";
    // One step is enough: activation makes the request and the load is carried out within the same
    // step.
    E().Step();
    EXPECT_EQ(ActiveName(), "Level2");
}

TEST_F(LoadingScreenManagerTest, TriggerZoneLoadsOnlyWhenEnabledAndTagged)
{
    struct Case
    {
        const char* what;
        bool onEnter, onExit;
        const char* tag;
        const char* objectTag;
        bool entering;
        bool loads;
    };
    // A zone loads when the flag for that direction is set and the tag matches; an empty tag
    // accepts any object. The two disabled cases set the opposite flag, so mixing up the flags
    // would show.
    const Case cases[] = {
        {"enter, any object", true, false, "", "Untagged", true, true},
        {"enter, tagged", true, false, "Vehicle", "Vehicle", true, true},
        {"enter, wrong tag", true, false, "Vehicle", "Untagged", true, false},
        {"enter disabled", false, true, "", "Vehicle", true, false},
        {"exit", false, true, "Vehicle", "Vehicle", false, true},
        {"exit disabled", true, false, "", "Vehicle", false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Starts from Level1, so a case that must not load is seen by the scene name staying the
        // same.
        EnterScene(2);
        // All four fields are written for each case, since the kept loader still holds those of
        // the case before.
        loader->loadOnTriggerEnter = c.onEnter;
        loader->loadOnTriggerExit = c.onExit;
        loader->triggerTag = c.tag;
        loader->sceneName = "FreeRoam";
        engine::SceneObject* other = Make("other");
        other->SetTag(c.objectTag);
        // The handlers are called directly, so no collider or physics step is needed.
        if (c.entering)
            loader->OnZoneEntered(*other);
        else
            loader->OnZoneExited(*other);
        E().StepSeconds(5.0);
        EXPECT_EQ(ActiveName(), c.loads ? "FreeRoam" : "Level1");
        EXPECT_EQ(StackNames(), Names{"MainMenu"}) << "the zone opens no menu";
    }
}
