/*
 * Runs the menu manager in a live engine and compares its stack, the visible menus and the log
 * after each action. A manager is started from a template whose setup fills its fields before it
 * starts; the tests then act through the static Open and Close of the menu classes, which find
 * both the manager and the menu through their Instance() pointers. Those pointers are the shared
 * state, so a menu has to be created, and thereby registered, before Open can reach it.
 * Destruction and scene loads take effect in a frame, which is why the tests step the engine
 * before they look at the outcome.
 */
#include "shell/BuildSettings.h"
#include "shell/DriverInfoMenu.h"
#include "shell/ShellTest.h"

#include <algorithm>
#include <gmock/gmock.h>

using namespace Quillmar::UI;
using namespace shell_test;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

namespace
{
// Menus of the test only: made straight in the scene, so they register at creation like the
// manager's copies do.
class AlphaMenu : public Menu<AlphaMenu>
{
};
class BetaMenu : public Menu<BetaMenu>
{
};
class GammaMenu : public Menu<GammaMenu>
{
};

// The log is searched for these texts, so they have to match the manager's wording exactly; a
// changed message makes the count 0 where 1 is expected.
constexpr const char* kInvalidMenu = "MenuManager OpenMenu Error : Invalid Menu";
constexpr const char* kEmptyStack = "MenuManager CloseMenu Error : No Menus in stack";

class MenuManagerTest : public ShellTest
{
protected:
    /// A hidden scene menu of class T on an object named `name`.
    template <class T> T* HiddenMenu(const std::string& name)
    {
        // The component is added while the object is still active, and only then is the object
        // hidden. The menu has registered by that time, so Open finds it through Instance()
        // although it has not been visible in any frame.
        T* menu = Make(name)->AddComponent<T>();
        menu->Object().SetActive(false);
        return menu;
    }
};

// Pairs the expected object name with a getter instead of a pointer, because the instances exist
// only after a manager has started. The getter returns the common base Menu<>*, which lets one
// loop check menus of different classes.
struct MenuEntry
{
    std::string name;
    std::function<Menu<>*()> instance;
};

// The order matters: the first test compares these names one by one with the children of the
// menus' parent. A menu added to the manager needs an entry here at the matching place, and the
// tests that expect 10 children need the new count.
std::vector<MenuEntry> AllManagedMenus()
{
    return {
        {"MainMenu", [] { return MainMenu::Instance(); }},
        {"SettingsMenu", [] { return SettingsMenu::Instance(); }},
        {"LevelSelectMenu", [] { return LevelSelectMenu::Instance(); }},
        {"GameMenu", [] { return GameMenu::Instance(); }},
        {"PauseMenu", [] { return PauseMenu::Instance(); }},
        {"LevelCompleteMenu", [] { return LevelCompleteMenu::Instance(); }},
        {"LevelLoseMenu", [] { return LevelLoseMenu::Instance(); }},
        {"MissionSelectModeMenu", [] { return MissionSelectModeMenu::Instance(); }},
        {"MessageMenu", [] { return MessageMenu::Instance(); }},
        {"FuelMenu", [] { return FuelMenu::Instance(); }},
    };
}
} // namespace

TEST_F(MenuManagerTest, StartOpensOnlyTheMainMenuAndRegistersEveryHiddenCopy)
{
    MenuManager* manager = StartManager();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(MenuManager::Instance(), manager);
    EXPECT_EQ(E().App().TargetFrameRate(), 60);
    EXPECT_EQ(StackNames(), Names{"MainMenu"});
    EXPECT_EQ(VisibleMenus(), Names{"MainMenu"});

    engine::SceneObject* parent = manager->menuParent.Get();
    ASSERT_NE(parent, nullptr);
    EXPECT_EQ(parent->Name(), "Menus");
    std::vector<std::string> children;
    for (const auto& child : parent->Children())
        children.push_back(child->Name());
    std::vector<std::string> expected;
    for (const MenuEntry& entry : AllManagedMenus())
        expected.push_back(entry.name);
    // Comparing whole vectors catches a missing copy, a surplus one and a changed order at once.
    EXPECT_EQ(children, expected) << "one copy per template, in declaration order";

    // Copies run their creation handler before the manager hides them: every class has its
    // instance although all but the main menu are inactive.
    for (const MenuEntry& entry : AllManagedMenus())
    {
        // All entries share the same assertions below, so the trace is what tells which menu
        // failed.
        SCOPED_TRACE(entry.name);
        Menu<>* menu = entry.instance();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->Object().Parent(), parent);
        EXPECT_EQ(menu->Object().ActiveInHierarchy(), entry.name == "MainMenu");
    }
    EXPECT_TRUE(m_log.Lines().empty());
}

namespace
{
/// Notes, in its creation handler, what a menu on the same object sees at that moment.
class CreationProbe : public engine::Component
{
public:
    // Static because the probe is created inside a template's build function, where the test holds
    // no pointer to it. The list outlives a single engine, so a test clears it before use.
    inline static std::vector<std::string> seen;

protected:
    void OnCreated() override
    {
        const engine::SceneObject* parent = Object().Parent();
        // Packs the state into one string, such as "SettingsMenu:active:under Menus:registered",
        // so a single comparison covers activity, parent and registration. An object without a
        // parent gives "none".
        seen.push_back(
            Object().Name() + (Object().ActiveInHierarchy() ? ":active" : ":hidden") + ":under " +
            (parent ? parent->Name() : "none") +
            (SettingsMenu::Instance() == Object().GetComponent<SettingsMenu>() ? ":registered" : ""));
    }
    void OnFirstActive() override { seen.push_back("first shown"); }
};
} // namespace

TEST_F(MenuManagerTest, CopiesRunTheirCreationHandlerUnderTheParentBeforeTheyAreHidden)
{
    // Counts the runs of the build function. The lambda keeps a reference to this local, so the
    // template may be built only while the test body runs.
    int builds = 0;
    auto probed =
        engine::TemplateRef<SettingsMenu>(engine::MakeTemplate("SettingsMenu",
                                                               [&builds](engine::Engine& e)
                                                               {
                                                                   ++builds;
                                                                   engine::SceneObject* o =
                                                                       e.CreateObject("SettingsMenu");
                                                                   // The menu goes on before the probe, so that its
                                                                   // creation handler has already registered the
                                                                   // instance when the probe's handler compares it.
                                                                   o->AddComponent<SettingsMenu>();
                                                                   o->AddComponent<CreationProbe>();
                                                                   return o;
                                                               }));
    CreationProbe::seen.clear();
    MenuManager* manager = StartManager(
        [&](MenuManager& m)
        {
            m.mainMenuTemplate = templates.main;
            m.settingsMenuTemplate = probed;
        });
    // The single entry also shows that "first shown" is absent: the copy was active during
    // creation, yet was hidden before its first-activation work could run.
    EXPECT_EQ(CreationProbe::seen, Names{"SettingsMenu:active:under Menus:registered"});
    // Making the template and copying it into the scene together cost one build; a separate build
    // for each would give 2.
    EXPECT_EQ(builds, 1);
    ASSERT_NE(SettingsMenu::Instance(), nullptr);
    EXPECT_FALSE(SettingsMenu::Instance()->Object().ActiveSelf()) << "hidden once created";

    // A hidden menu does no first-activation work until it is first shown, and showing it again
    // creates nothing.
    E().StepFrames(3);
    EXPECT_EQ(CreationProbe::seen.size(), 1u);
    // Each Open is followed by a frame, since first-activation work is expected by the end of that
    // frame. Closing in between hides the menu again, so the second Open would reveal a repeated
    // "first shown" or a second build.
    SettingsMenu::Open();
    E().Step();
    manager->CloseMenu();
    SettingsMenu::Open();
    E().Step();
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(CreationProbe::seen, (Names{"SettingsMenu:active:under Menus:registered", "first shown"}));
}

TEST_F(MenuManagerTest, ManagerAndMenusSurviveSceneLoads)
{
    // The build list has to exist before EnterScene, which loads by index: 0 is Splash, 1
    // Main_Menu and 2 Level1.
    AddGameBuildList();
    MenuManager* manager = StartManager();
    engine::Ref<engine::SceneObject> parent = manager->menuParent;
    // An ordinary scene object serves as the control. If it did not vanish, the load would not
    // have cleared the scene, and the survival of the menus would prove nothing.
    engine::SceneObject* stray = Make("scene object");
    // The Ref turns false once its object is destroyed, whereas the raw pointer would dangle after
    // the load.
    engine::Ref<engine::SceneObject> strayRef(stray);
    EnterScene(2);
    EXPECT_FALSE(strayRef);
    EXPECT_EQ(MenuManager::Instance(), manager);
    EXPECT_TRUE(parent);
    EXPECT_NE(SettingsMenu::Instance(), nullptr);
    // A destroyed menu would still occupy its place in the stack and be listed as "<gone>", so
    // this also proves that the entry is alive.
    EXPECT_EQ(StackNames(), Names{"MainMenu"});
}

TEST_F(MenuManagerTest, GivenParentHoldsTheCopies)
{
    engine::SceneObject* canvas = Make("Canvas");
    engine::Ref<engine::SceneObject> canvasRef(canvas);
    StartManager(
        [&](MenuManager& m)
        {
            // Passing a setup replaces the default one, so the templates have to be assigned here
            // as well as the parent.
            templates.AssignAll(m);
            m.menuParent = canvasRef;
        });
    EXPECT_EQ(canvas->Children().size(), 10u);
    // The manager makes its own "Menus" object only when no parent is given.
    EXPECT_EQ(E().FindObject("Menus"), nullptr);
    EXPECT_EQ(MainMenu::Instance()->Object().Parent(), canvas);
}

TEST_F(MenuManagerTest, EmptyTemplateFieldsYieldNoMenuAndOpenDoesNothing)
{
    StartManager(
        [&](MenuManager& m)
        {
            // Main and game are filled while settings, which comes between them in the copy order,
            // stays empty. An empty field thus skips its own menu without ending the copying.
            m.mainMenuTemplate = templates.main;
            m.gameMenuTemplate = templates.game;
        });
    EXPECT_EQ(SettingsMenu::Instance(), nullptr);
    EXPECT_NE(GameMenu::Instance(), nullptr);
    SettingsMenu::Open();
    DriverInfoMenu::Open(); // no template field, and no scene holds one
    EXPECT_EQ(StackNames(), Names{"MainMenu"});
    // The manager warns when it is handed a null menu, so an empty log shows that Open stops
    // earlier when its class has no instance.
    EXPECT_TRUE(m_log.Lines().empty());
}

TEST_F(MenuManagerTest, WithoutMainMenuTemplateTheStackStartsEmpty)
{
    // The settings copy exists but stays hidden: no other menu is opened in place of the missing
    // main menu.
    StartManager([&](MenuManager& m) { m.settingsMenuTemplate = templates.settings; });
    EXPECT_THAT(StackNames(), IsEmpty());
    EXPECT_THAT(VisibleMenus(), IsEmpty());
    EXPECT_TRUE(m_log.Lines().empty());
}

TEST_F(MenuManagerTest, OpenAndCloseFollowTheStack)
{
    StartManager([&](MenuManager& m) { m.mainMenuTemplate = templates.main; });
    HiddenMenu<AlphaMenu>("A");
    HiddenMenu<BetaMenu>("B");
    HiddenMenu<GammaMenu>("C");

    enum class Op
    {
        OpenA,
        OpenB,
        OpenC,
        Close,
        ShowAByHand,
    };
    // One action and the state expected after it. The warning count is a running total, because
    // the log is not cleared between steps; that is why the final OpenA still expects 2.
    struct Step
    {
        Op op;
        Names stack;
        Names visible;
        int emptyStackWarnings;
    };
    // The rows run on one stack, each starting from what the row before left behind, so inserting
    // or moving a row changes the expectations of those after it.
    const std::vector<Step> steps = {
        {Op::OpenA, {"MainMenu", "A"}, {"A"}, 0},
        {Op::OpenC, {"MainMenu", "A", "C"}, {"C"}, 0},
        // Every stacked menu is hidden, not only the top (A was shown by other means).
        {Op::ShowAByHand, {"MainMenu", "A", "C"}, {"A", "C"}, 0},
        {Op::OpenB, {"MainMenu", "A", "C", "B"}, {"B"}, 0},
        // Closing shows only the new top; A stays hidden.
        {Op::Close, {"MainMenu", "A", "C"}, {"C"}, 0},
        // A menu already on the stack is pushed again; closing the upper copy shows it again.
        {Op::OpenC, {"MainMenu", "A", "C", "C"}, {"C"}, 0},
        {Op::Close, {"MainMenu", "A", "C"}, {"C"}, 0},
        {Op::Close, {"MainMenu", "A"}, {"A"}, 0},
        {Op::Close, {"MainMenu"}, {"MainMenu"}, 0},
        // Closing the last menu leaves nothing visible.
        {Op::Close, {}, {}, 0},
        {Op::Close, {}, {}, 1},
        {Op::Close, {}, {}, 2},
        {Op::OpenA, {"A"}, {"A"}, 2},
    };
    for (std::size_t i = 0; i < steps.size(); ++i)
    {
        SCOPED_TRACE("step " + std::to_string(i));
        switch (steps[i].op)
        {
        case Op::OpenA:
            AlphaMenu::Open();
            break;
        case Op::OpenB:
            BetaMenu::Open();
            break;
        case Op::OpenC:
            GammaMenu::Open();
            break;
        case Op::Close:
            AlphaMenu::Close(); // closes the top, whichever menu it is
            break;
        case Op::ShowAByHand:
            // Activates the object directly and so bypasses the manager: the stack stays as it was
            // while two menus are visible. The next step, OpenB, then has to hide both A and C.
            AlphaMenu::Instance()->Object().SetActive(true);
            break;
        }
        EXPECT_EQ(StackNames(), steps[i].stack);
        // The stack is compared in order, but the visible menus are not: they come from a
        // component search whose order is not under test.
        EXPECT_THAT(VisibleMenus(), ::testing::UnorderedElementsAreArray(steps[i].visible));
        EXPECT_EQ(m_log.Count(engine::LogLevel::Warning, kEmptyStack), steps[i].emptyStackWarnings);
        EXPECT_EQ(WarningCount(), steps[i].emptyStackWarnings) << "no other warning";
    }
}

TEST_F(MenuManagerTest, OpeningAnEmptyMenuOnlyWarns)
{
    MenuManager* manager = StartManager([&](MenuManager& m) { m.mainMenuTemplate = templates.main; });
    // The null check has to come before the current top is hidden; otherwise the main menu would
    // disappear with nothing opened in its place.
    manager->OpenMenu(nullptr);
    EXPECT_EQ(m_log.Count(engine::LogLevel::Warning, kInvalidMenu), 1);
    EXPECT_EQ(StackNames(), Names{"MainMenu"});
    EXPECT_EQ(VisibleMenus(), Names{"MainMenu"});
}

TEST_F(MenuManagerTest, BackButtonClosesTheTopMenu)
{
    StartManager([&](MenuManager& m) { m.mainMenuTemplate = templates.main; });
    AlphaMenu* a = HiddenMenu<AlphaMenu>("A");
    BetaMenu* b = HiddenMenu<BetaMenu>("B");
    AlphaMenu::Open();
    BetaMenu::Open();
    // The stack is MainMenu, A, B at this point. A's button removes B, and B's button, pressed
    // when B is already hidden, removes A.
    a->OnBackPressed(); // a hidden menu's back button still closes the top one
    EXPECT_EQ(StackNames(), (Names{"MainMenu", "A"}));
    b->OnBackPressed();
    EXPECT_EQ(StackNames(), Names{"MainMenu"});
    EXPECT_EQ(VisibleMenus(), Names{"MainMenu"});
}

TEST_F(MenuManagerTest, WithoutManagerMenusDoNothingAndLogNothing)
{
    // Made visible rather than through HiddenMenu, so that the check below would notice if Close
    // or the back button hid it without a manager.
    AlphaMenu* a = Make("A")->AddComponent<AlphaMenu>();
    AlphaMenu::Open();
    AlphaMenu::Close();
    a->OnBackPressed();
    EXPECT_TRUE(a->Object().ActiveSelf());
    EXPECT_TRUE(m_log.Lines().empty());
}

TEST_F(MenuManagerTest, SecondMenuInstanceDestroysItselfAndTheFirstStays)
{
    AlphaMenu* first = Make("A1")->AddComponent<AlphaMenu>();
    engine::Ref<engine::SceneObject> second(Make("A2"));
    second->AddComponent<AlphaMenu>();
    // Checked before the frame runs as well as after it: the duplicate does not take over the
    // instance even while its object still exists.
    EXPECT_EQ(AlphaMenu::Instance(), first);
    E().Step();
    EXPECT_FALSE(second);
    EXPECT_EQ(AlphaMenu::Instance(), first);

    E().Destroy(&first->Object());
    E().Step();
    EXPECT_EQ(AlphaMenu::Instance(), nullptr) << "a destroyed menu counts as empty";
    // The manager starts only now, so that Open has a stack to push to. That the stack holds just
    // MainMenu is then due to the destroyed menu and not to a missing manager.
    StartManager([&](MenuManager& m) { m.mainMenuTemplate = templates.main; });
    AlphaMenu::Open();
    EXPECT_EQ(StackNames(), Names{"MainMenu"});
    EXPECT_TRUE(m_log.Lines().empty());
}

TEST_F(MenuManagerTest, DuplicateManagerOfAReloadedSceneDestroysItselfAndTheSurvivorKeepsItsStack)
{
    // The callback runs at each load of scene 1, so each visit instantiates another manager with a
    // full set of templates.
    AddGameBuildList(
        [this](engine::Engine& e)
        { e.Instantiate(*ManagerTemplate([this](MenuManager& m) { templates.AssignAll(m); })); });
    EnterScene(1);
    MenuManager* survivor = MenuManager::Instance();
    ASSERT_NE(survivor, nullptr);
    MainMenu* mainMenu = MainMenu::Instance();
    SettingsMenu::Open();
    ASSERT_EQ(StackNames(), (Names{"MainMenu", "SettingsMenu"}));

    EnterScene(2);
    EnterScene(1); // the main menu scene again brings a second manager
    // EnterScene has already run the frame that loads the scene; this further frame lets the
    // duplicate's destruction finish before the managers are counted.
    E().Step();
    EXPECT_EQ(MenuManager::Instance(), survivor);
    EXPECT_EQ(E().FindComponents<MenuManager>().size(), 1u);
    EXPECT_EQ(MainMenu::Instance(), mainMenu) << "the duplicate made no menus";
    EXPECT_EQ(survivor->menuParent->Children().size(), 10u);
    EXPECT_EQ(StackNames(), (Names{"MainMenu", "SettingsMenu"}));
    EXPECT_EQ(VisibleMenus(), Names{"SettingsMenu"});
    // Root objects of both the kept scene and the active one are counted, since a second "Menus"
    // parent could sit in either. A search by name would return one object and hide the duplicate.
    int menusObjects = 0;
    for (engine::SceneObject* root : E().Scenes().KeptScene().RootObjects())
        menusObjects += root->Name() == "Menus" ? 1 : 0;
    for (engine::SceneObject* root : E().Scenes().ActiveScene().RootObjects())
        menusObjects += root->Name() == "Menus" ? 1 : 0;
    EXPECT_EQ(menusObjects, 1);
}

TEST_F(MenuManagerTest, DestroyedManagerClearsItsInstance)
{
    MenuManager* manager = StartManager();
    E().Destroy(&manager->Object());
    E().Step();
    EXPECT_EQ(MenuManager::Instance(), nullptr);
    // With the manager gone, Open has to return silently instead of using a stale pointer.
    MainMenu::Open();
    EXPECT_TRUE(m_log.Lines().empty());
}

TEST_F(MenuManagerTest, RateUsOpensTheBuildsStorePage)
{
    StartManager();
    MainMenu::Instance()->RateUS();
    // An assertion that ends the test, because the lines below read element 0.
    ASSERT_EQ(E().App().OpenedUrls().size(), 1u);
    EXPECT_TRUE(engine::Application::IsWebAddress(E().App().OpenedUrls()[0]));
    // Compared with the build settings rather than a literal address, so a build with another
    // store link still passes.
    EXPECT_EQ(E().App().OpenedUrls()[0], BuildSettings::Get().webLinks.rateUsUrl);

    const WebLinks& links = BuildSettings::Get().webLinks;
    // Pointers are listed because an initializer list cannot hold references, and this avoids
    // copying the strings.
    for (const std::string* url :
         {&links.rateUsUrl, &links.ownStoreUrl, &links.helpVideosUrl, &links.twitterUrl, &links.facebookUrl})
    {
        SCOPED_TRACE(*url);
        EXPECT_TRUE(engine::Application::IsWebAddress(*url)) << "the application opens only web addresses";
    }
}
