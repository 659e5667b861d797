/*
 * Covers several small scene components: frame rate setters, an object kept across scene loads,
 * the delayed removal of a skid container, a first-run panel with its buttons, and a key logger.
 * Each test builds the few objects its component needs and reads the effect from the application,
 * the settings, the log or the object tree. The moment of action differs: some components act
 * while their object is being created, others on the first frame, and the skid cleaner after a
 * delay in game time.
 */
#include "gameplay/CheckIfFirstTime.h"
#include "gameplay/DestroySkids.h"
#include "gameplay/DontDestroyedOnLoad.h"
#include "gameplay/GameplayTest.h"
#include "gameplay/InGameAdHandler.h"
#include "gameplay/KeepFPS.h"
#include "gameplay/TargetFrameRate.h"
#include "gameplay/Test.h"
#include "shell/BuildSettings.h"

using namespace gameplay_test;
using engine::SceneObject;

namespace
{
class SceneHelpersTest : public GameplayTest
{
protected:
    /// A panel "Panel" under an object carrying CheckIfFirstTime that points at it (or at nothing).
    SceneObject* StartPanelCheck(bool withPanel = true)
    {
        // Building through a template puts `inGameAds` in place before the component's handlers
        // run. The check is done by the time `Instantiate` returns, so callers read the result
        // without a step.
        auto tmpl = ObjectTemplate("Canvas",
                                   [withPanel](SceneObject& root)
                                   {
                                       // The panel exists in both variants and only the link to it
                                       // may be missing, so a caller can still look at an unlinked
                                       // panel.
                                       SceneObject* panel = root.GetEngine().CreateObject("Panel", &root);
                                       root.AddComponent<CheckIfFirstTime>()->inGameAds =
                                           withPanel ? panel : nullptr;
                                   });
        SceneObject* root = E().Instantiate(*tmpl);
        return root->FindChild("Panel");
    }
};
} // namespace

TEST_F(SceneHelpersTest, FrameRateSettersAskForSixtyAtFirstActivation)
{
    Make("A")->AddComponent<KeepFPS>();
    EXPECT_EQ(E().App().TargetFrameRate(), -1); // not before the first frame
    E().Step();
    EXPECT_EQ(E().App().TargetFrameRate(), 60);

    // Moving the rate to 30 first means that the 60 below has to come from the second component
    // and is not left over from the first.
    E().App().SetTargetFrameRate(30);
    Make("B")->AddComponent<TargetFrameRate>();
    E().Step();
    EXPECT_EQ(E().App().TargetFrameRate(), 60);
}

TEST_F(SceneHelpersTest, KeptObjectLeavesItsParentAndSurvivesSceneLoads)
{
    E().Scenes().AddToBuildList("First",
                                [](engine::Engine& e)
                                {
                                    SceneObject* parent = e.CreateObject("Parent");
                                    e.CreateObject("Kept", parent)->AddComponent<DontDestroyedOnLoad>();
                                });
    E().Scenes().AddToBuildList("Second", {});
    E().Scenes().Load("First");
    E().Step();
    SceneObject* kept = E().FindObject("Kept");
    ASSERT_NE(kept, nullptr);
    // The object has to leave its parent, because "Parent" goes away with the scene and would take
    // its children along.
    EXPECT_EQ(kept->Parent(), nullptr);

    // A template copy's child leaves the copy the same way while the copy is being created.
    auto tmpl = ObjectTemplate(
        "Holder",
        [](SceneObject& root)
        {
            root.GetEngine().CreateObject("KeptCopy", &root)->AddComponent<DontDestroyedOnLoad>();
            root.GetEngine().CreateObject("Sibling", &root);
        });
    E().Instantiate(*tmpl);
    SceneObject* keptCopy = E().FindObject("KeptCopy");
    ASSERT_NE(keptCopy, nullptr);
    EXPECT_EQ(keptCopy->Parent(), nullptr);

    E().Scenes().Load("Second");
    E().Step();
    // Comparing pointers shows that the same objects came through, not new ones with the same
    // names. "Sibling" disappears with its holder, since the component frees just its own object.
    EXPECT_EQ(E().FindObject("Kept"), kept);
    EXPECT_EQ(E().FindObject("KeptCopy"), keptCopy);
    EXPECT_EQ(E().FindObject("Parent"), nullptr);
    EXPECT_EQ(E().FindObject("Holder"), nullptr);
    EXPECT_EQ(E().FindObject("Sibling"), nullptr);
}

TEST_F(SceneHelpersTest, SkidContainerIsDestroyedOneGameSecondAfterStart)
{
    SceneObject* container = Make("SkidContainer");
    // The reference turns false once the object is destroyed, whereas the raw pointer would
    // dangle.
    engine::Ref<SceneObject> watched = container;
    Make("Cleaner")->AddComponent<DestroySkids>();
    E().SetTimeScale(0.0f);
    Seconds(2.0); // frozen: the wait counts game time
    EXPECT_TRUE(watched);
    E().SetTimeScale(1.0f);
    // The two waits bracket the delay: at 0.9 s of game time the container still stands, at 1.1 s
    // it is gone.
    Seconds(0.9);
    EXPECT_TRUE(watched);
    Seconds(0.2);
    EXPECT_FALSE(watched);
}

TEST_F(SceneHelpersTest, SkidCleanerWithoutContainerDoesNothing)
{
    Make("Cleaner")->AddComponent<DestroySkids>();
    // This runs past the one-second delay, so the empty log covers the moment of removal as well.
    Seconds(1.5);
    EXPECT_TRUE(m_log.Lines().empty());
}

TEST_F(SceneHelpersTest, CrossPromotionPanelIsOfferedOnTheFirstRunOnly)
{
    SceneObject* panel = StartPanelCheck();
    EXPECT_TRUE(panel->ActiveSelf());
    EXPECT_EQ(E().Settings().GetInt("FirstTime", -1), 1);

    MakeEngine(); // the next start of the game
    // The stored "FirstTime" carries over into the new engine and hides the panel.
    EXPECT_FALSE(StartPanelCheck()->ActiveSelf());

    // With the settings cleared, the next start counts as a first run again, so the settings alone
    // carry the mark.
    E().Settings().DeleteAll();
    MakeEngine();
    EXPECT_TRUE(StartPanelCheck()->ActiveSelf());
    EXPECT_TRUE(E().Settings().HasKey("FirstTime"));
}

TEST_F(SceneHelpersTest, CrossPromotionCheckWithoutPanelStoresNothing)
{
    SceneObject* panel = StartPanelCheck(false);
    EXPECT_TRUE(panel->ActiveSelf());
    // Since nothing is stored, a later start with a panel would still count as the first run.
    EXPECT_FALSE(E().Settings().HasKey("FirstTime"));
}

TEST_F(SceneHelpersTest, PanelButtonsCloseThePanelOrOpenTheStorePage)
{
    SceneObject* panel = Make("Panel");
    engine::Ref<SceneObject> watched = panel;
    auto* handler = panel->AddComponent<InGameAdHandler>();

    handler->OnGetItOnGooglePlayPresed();
    E().Step();
    // The step above lets any destruction take effect, so this shows that the store button leaves
    // the panel open.
    ASSERT_TRUE(watched);
    EXPECT_EQ(E().App().OpenedUrls(), Names{Quillmar::UI::BuildSettings::Get().webLinks.rateUsUrl});

    handler->OnCrossPressed();
    E().Step();
    EXPECT_FALSE(watched);
}

TEST_F(SceneHelpersTest, SpaceKeyLogsALine)
{
    Make("Debug")->AddComponent<::Test>(); // the global one, not the framework base
    E().Step();
    E().GetInput().TapKey(engine::KeyCode::Space);
    // Another key goes down in the same frame and must not add a second line.
    E().GetInput().TapKey(engine::KeyCode::A);
    E().Step();
    E().Step(); // held no longer, went down no more
    EXPECT_EQ(m_log.Count(engine::LogLevel::Info, "Space Pressed !!"), 1);
}
