/*
 * Drives the static level loading calls through a running shell and checks the active scene, the
 * menu stack and the log after each. A request is merely queued when made and carried out by
 * E().Step(), while menus are pushed at once; that is why the stack is read before the step and
 * the build index after it. Cases in a test share one engine, so menus and log lines carry over
 * unless the test closes or clears them. The last two tests cover the loader component and a
 * second component that loads without checks.
 */
#include "shell/LevelLoader.h"

#include "shell/ShellTest.h"
#include "shell/TempLeveleOpen.h"

using namespace Quillmar::UI;
using namespace shell_test;

namespace
{
// Expected for an index or name outside the build list, and for a reload of a scene that has no
// build index.
constexpr const char* kInvalidScene = "GameManager Load Level Error : Invalid Scene Specified";

/// Runs a hook in its per-frame handler (a button handler stands in for any game handler).
class Hook : public engine::Component
{
public:
    // Either may stay empty: the handlers test before calling, since calling an empty
    // std::function throws.
    std::function<void()> onFrame, onAfterFrame;

protected:
    void OnFrame() override
    {
        if (onFrame)
            onFrame();
    }
    void OnAfterFrame() override
    {
        if (onAfterFrame)
            onAfterFrame();
    }
};

// Fills the build list but enters none of its scenes, so a test starts in the engine's own first
// scene with one main menu on the stack.
class LevelLoaderTest : public ShellTest
{
protected:
    LevelLoaderTest()
    {
        AddGameBuildList(); // 0 Splash, 1 Main_Menu, 2 Level1, 3 Level2, 4 FreeRoam
        StartManager(
            [this](MenuManager& m)
            {
                m.mainMenuTemplate = templates.main;
                m.gameMenuTemplate = templates.game;
            });
    }
    // Gives -1 in the engine's first scene. A queued load does not show here until it has been
    // carried out.
    int ActiveIndex() { return E().Scenes().ActiveScene().BuildIndex(); }
};
} // namespace

TEST_F(LevelLoaderTest, NextLevelWrapsToTheMainMenuAndOpensIt)
{
    struct Case
    {
        int from; ///< -1: the scene the engine starts in, not from the build list
        int expected;
        bool opensMainMenu;
    };
    // Index 4 is the last of five, so the step to 5 wraps to 1, skipping the splash at 0. From -1
    // the result is 1 as well, not 0. Reaching 1 opens the main menu by each route.
    const Case cases[] = {{-1, 1, true}, {0, 1, true},  {1, 2, false},
                          {2, 3, false}, {3, 4, false}, {4, 1, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE("from " + std::to_string(c.from));
        // The -1 case has to stay first: it needs the engine's starting scene, and no build index
        // leads back there.
        if (c.from >= 0)
            EnterScene(c.from);
        // Main menus pushed by earlier cases are not closed here, so the difference is compared,
        // not the depth.
        const std::size_t before = StackNames().size();
        LevelLoader::LoadNextLevel();
        // The main menu is pushed before the load happens.
        EXPECT_EQ(StackNames().size(), before + (c.opensMainMenu ? 1 : 0));
        EXPECT_EQ(ActiveIndex(), c.from);
        E().Step();
        EXPECT_EQ(ActiveIndex(), c.expected);
    }
    EXPECT_TRUE(m_log.Lines().empty());
}

TEST_F(LevelLoaderTest, InvalidRequestsOnlyWarn)
{
    // Valid indexes are 0 to 4, so -1 and 5 are the nearest ones outside.
    const std::vector<std::function<void()>> requests = {
        [] { LevelLoader::LoadLevel(-1); },
        [] { LevelLoader::LoadLevel(5); }, // the build list's count
        [] { LevelLoader::LoadLevel(std::string("Level9")); },
        [] { LevelLoader::LoadLevel(std::string()); },
    };
    EnterScene(2);
    for (std::size_t i = 0; i < requests.size(); ++i)
    {
        SCOPED_TRACE("request " + std::to_string(i));
        m_log.Clear();
        requests[i]();
        EXPECT_EQ(m_log.Count(engine::LogLevel::Warning, kInvalidScene), 1);
        // Together with the count above, this rules out a second report, such as the engine's own
        // index error.
        EXPECT_EQ(m_log.Lines().size(), 1u);
        EXPECT_FALSE(E().Scenes().LoadPending());
        EXPECT_EQ(StackNames(), Names{"MainMenu"}) << "no menu is opened";
    }
}

TEST_F(LevelLoaderTest, LoadsByNameIndexReloadAndFreeRoam)
{
    struct Case
    {
        const char* what;
        std::function<void()> request;
        int expected;
        Names stack;
    };
    // Loading by name or index leaves the stack alone even for the main menu scene;
    // LoadMainMenuLevel() is the call that pushes.
    const Case cases[] = {
        {"by name", [] { LevelLoader::LoadLevel(std::string("Level2")); }, 3, {"MainMenu"}},
        {"main menu by name opens no menu",
         [] { LevelLoader::LoadLevel(std::string("Main_Menu")); },
         1,
         {"MainMenu"}},
        {"by index", [] { LevelLoader::LoadLevel(2); }, 2, {"MainMenu"}},
        {"free roam", [] { LevelLoader::LoadFreeRoamLevel(); }, 4, {"MainMenu"}},
        // Pushed although the main menu is on top already.
        {"main menu level", [] { LevelLoader::LoadMainMenuLevel(); }, 1, {"MainMenu", "MainMenu"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EnterScene(3);
        // Whole stacks are compared below, so each case starts from one menu. The loop ends only
        // because Close() shortens the stack.
        while (StackNames().size() > 1)
            MainMenu::Close();
        c.request();
        EXPECT_EQ(StackNames(), c.stack);
        E().Step();
        EXPECT_EQ(ActiveIndex(), c.expected);
    }
    EXPECT_TRUE(m_log.Lines().empty());
}

TEST_F(LevelLoaderTest, ReloadBuildsTheActiveSceneAgain)
{
    EnterScene(3);
    // The build index is 3 before and after, so the scene id and the lost object are what prove a
    // rebuild.
    const int firstId = E().Scenes().ActiveScene().Id();
    engine::Ref<engine::SceneObject> inLevel(Make("truck"));
    LevelLoader::ReloadLevel();
    E().Step();
    EXPECT_EQ(ActiveIndex(), 3);
    EXPECT_NE(E().Scenes().ActiveScene().Id(), firstId);
    EXPECT_FALSE(inLevel);
}

TEST_F(LevelLoaderTest, ReloadOutsideTheBuildListOnlyWarns)
{
    LevelLoader::ReloadLevel(); // the engine's first scene has no build index
    EXPECT_EQ(m_log.Count(engine::LogLevel::Warning, kInvalidScene), 1);
    EXPECT_FALSE(E().Scenes().LoadPending());
}

TEST_F(LevelLoaderTest, LoadRequestedInAHandlerHappensAfterTheHandlerReturns)
{
    EnterScene(2);
    engine::Ref<engine::SceneObject> oldObject(Make("level object"));
    Hook* hook = Make("hook")->AddComponent<Hook>();
    // The hook must survive the load to report from the new scene.
    E().KeepAcrossLoads(&hook->Object());
    std::vector<std::string> seen;
    // Records "when:build index:old or gone:stack depth".
    auto note = [&](const char* when)
    {
        seen.push_back(std::string(when) + ":" + std::to_string(ActiveIndex()) +
                       (oldObject ? ":old" : ":gone") + ":" + std::to_string(StackNames().size()));
    };
    bool requested = false;
    hook->onFrame = [&]
    {
        // Without this guard the second frame would request again and push a third menu.
        if (requested)
            return;
        requested = true;
        LevelLoader::LoadMainMenuLevel();
        // What the handlers of the menus do next runs in the old scene, after the main menu opened.
        note("handler");
    };
    hook->onAfterFrame = [&] { note("after"); };
    E().Step();
    // Both handlers of the first frame still see scene 2 and its object, though the new menu
    // already makes the depth 2.
    EXPECT_EQ(seen, (Names{"handler:2:old:2", "after:2:old:2"}));
    E().Step();
    EXPECT_EQ(seen.back(), "after:1:gone:2");
}

TEST_F(LevelLoaderTest, InstanceIsTheLastLoaderCreatedAndNotKept)
{
    EXPECT_EQ(LevelLoader::Instance(), nullptr);
    Make("first")->AddComponent<LevelLoader>();
    LevelLoader* second = Make("second")->AddComponent<LevelLoader>();
    EXPECT_EQ(LevelLoader::Instance(), second) << "no duplicate check";
    E().Step();
    EXPECT_EQ(E().FindComponents<LevelLoader>().size(), 2u);
    // Both loaders belong to the old scene and go with it, so the instance must become null and
    // not dangle.
    EnterScene(2);
    EXPECT_EQ(LevelLoader::Instance(), nullptr);
}

TEST_F(LevelLoaderTest, TempLevelOpenLoadsTheNextSceneUncheckedAndOpensTheGameMenu)
{
    struct Case
    {
        int from;
        int expected;
        const char* engineError; ///< the engine's own report; the component checks nothing
    };
    // From 4 the next index is 5: the engine reports it and scene 4 stays, yet the game menu has
    // opened by then.
    const Case cases[] = {
        {2, 3, nullptr},
        {0, 1, nullptr},
        {4, 4, "Scene index 5 is not in the build list"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE("from " + std::to_string(c.from));
        EnterScene(c.from);
        while (StackNames().size() > 1)
            MainMenu::Close();
        m_log.Clear();
        TempLeveleOpen* opener = Make("opener")->AddComponent<TempLeveleOpen>();
        opener->OpenLevel();
        EXPECT_EQ(StackNames(), (Names{"MainMenu", "GameMenu"})) << "no main menu even for index 1";
        E().Step();
        EXPECT_EQ(ActiveIndex(), c.expected);
        EXPECT_EQ(m_log.Lines().size(), c.engineError ? 1u : 0u);
        if (c.engineError)
        {
            EXPECT_EQ(m_log.Count(engine::LogLevel::Error, c.engineError), 1);
        }
    }
}
