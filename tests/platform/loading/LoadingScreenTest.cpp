/*
 * Drives the loading screen frame by frame and checks that it covers the view at once, survives
 * the scene change and leaves after its style's minimum time. The fixture puts two scenes in the
 * build list, and Show only asks for one of them, so the active scene changes in the next Step and
 * the tests look on both sides of it. Waits are counted in frames, and the warnings written to the
 * log are part of the expected result.
 */
#include "platform/loading/LoadingScreen.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/EngineTest.h"

using engine::loading::LoadingScreen;
using engine::loading::LoadingScreenStyle;

namespace
{
// The waits below stop a few frames short of a style's minimum, so they hold only while the test
// clock also steps by 1/60 s.
constexpr double kFrame = 1.0 / 60.0;

class LoadingScreenTest : public testing_support::EngineTest
{
protected:
    LoadingScreenTest()
    {
        E().Scenes().AddToBuildList("Menu", [](engine::Engine& e) { e.CreateObject("menu thing"); });
        E().Scenes().AddToBuildList("Level", [](engine::Engine& e) { e.CreateObject("level thing"); });
    }
    LoadingScreen* Screen() { return E().FindComponent<LoadingScreen>(); }
    std::string ActiveName() { return E().Scenes().ActiveScene().Name(); }
};
} // namespace

TEST_F(LoadingScreenTest, CoversTheLoadAndGoesOnceTheSceneIsUp)
{
    // Held through a Ref because the load destroys the object: the Ref then tests false, where a
    // raw pointer would dangle.
    engine::Ref<engine::SceneObject> old(Make("old thing"));
    LoadingScreen* screen = LoadingScreen::Show("Standard", "Level");
    ASSERT_NE(screen, nullptr);
    engine::Ref<engine::SceneObject> object(&screen->Object());
    EXPECT_EQ(object->Name(), "Loading Screen");
    EXPECT_EQ(screen->SceneName(), "Level");
    EXPECT_EQ(screen->Progress(), 0.0f);
    auto* caption = object->GetComponentInChildren<engine::ui::Text>();
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->GetText(), "Loading...");
    ASSERT_NE(object->GetComponentInChildren<engine::ui::Image>(), nullptr);
    const engine::RectLayout* rect = object->Node().Rect();
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->anchorMin.x, 0.0f);
    EXPECT_EQ(rect->anchorMax.y, 1.0f);
    auto* canvas = object->GetComponent<engine::ui::Canvas>();
    ASSERT_NE(canvas, nullptr) << "drawn on a canvas of its own";
    EXPECT_TRUE(canvas->IsRootCanvas());
    EXPECT_EQ(canvas->SortOrder(), LoadingScreen::CanvasSortOrder);
    EXPECT_EQ(ActiveName(), "Untitled") << "the load waits for the end of the frame";

    E().Step();
    EXPECT_EQ(ActiveName(), "Level");
    EXPECT_FALSE(old);
    ASSERT_TRUE(object) << "kept across the load";
    E().Step();
    EXPECT_EQ(screen->Progress(), 1.0f);
    EXPECT_NE(E().FindObject("level thing"), nullptr);

    // Shown for at least the style's minimum, counted in real time (the game may be frozen).
    E().SetTimeScale(0.0f);
    // Two frames have run since Show and 0.5 s less 3 frames is 27 more, so the screen has had 29
    // of its 30 frames and must still be there. The next two make 31, past the minimum.
    E().StepSeconds(0.5 - 3 * kFrame);
    EXPECT_TRUE(object);
    E().StepFrames(2);
    EXPECT_FALSE(object);
    EXPECT_TRUE(m_log.Lines().empty());
}

TEST_F(LoadingScreenTest, UnknownSceneShowsAndLoadsNothing)
{
    for (const std::string name : {"Nowhere", ""})
    {
        SCOPED_TRACE(name);
        m_log.Clear();
        EXPECT_EQ(LoadingScreen::Show("Standard", name), nullptr);
        EXPECT_EQ(m_log.Count(engine::LogLevel::Warning, "Loading screen: scene \"" + name +
                                                             "\" is not in the build list; nothing loaded"),
                  1);
        EXPECT_FALSE(E().Scenes().LoadPending());
        EXPECT_EQ(Screen(), nullptr);
    }
}

TEST_F(LoadingScreenTest, StylesShapeTheScreen)
{
    LoadingScreenStyle slow;
    slow.name = "Slow";
    slow.caption = "Hold on...";
    slow.backgroundSprite = "mountains";
    slow.minimumDisplaySeconds = 2.0f;
    // Must come before the loop asks for "Slow". "Fancy" is never registered, so it takes the
    // fallback to "Standard" and its one warning.
    LoadingScreen::RegisterStyle(slow);

    struct Case
    {
        std::string asked;
        std::string shown;
        const char* caption;
        double minimum;
        int warnings;
    };
    const Case cases[] = {
        {"Standard", "Standard", "Loading...", 0.5, 0},
        {"Slow", "Slow", "Hold on...", 2.0, 0},
        {"Fancy", "Standard", "Loading...", 0.5, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.asked);
        m_log.Clear();
        LoadingScreen* screen = LoadingScreen::Show(c.asked, "Menu");
        ASSERT_NE(screen, nullptr);
        engine::Ref<engine::SceneObject> object(&screen->Object());
        EXPECT_EQ(screen->Style().name, c.shown);
        EXPECT_EQ(object->GetComponentInChildren<engine::ui::Text>()->GetText(), c.caption);
        EXPECT_EQ(m_log.Count(engine::LogLevel::Warning,
                              "Loading screen: style \"" + c.asked + "\" is unknown; showing \"Standard\""),
                  c.warnings);
        // For 0.5 s this runs 28 frames and the next two reach 30; for 2 s it runs 118 and reaches
        // 120. The screen has to be gone before the next case, since a Show while one is up would
        // reuse it.
        E().StepSeconds(c.minimum - 2 * kFrame);
        EXPECT_TRUE(object);
        E().StepFrames(2);
        EXPECT_FALSE(object);
    }
}

TEST_F(LoadingScreenTest, SecondRequestReusesTheScreenAndItsSceneWins)
{
    // Both calls come before any Step, so the first load has not started and the second can still
    // replace its scene.
    LoadingScreen* first = LoadingScreen::Show("Standard", "Menu");
    LoadingScreen* second = LoadingScreen::Show("Standard", "Level");
    EXPECT_EQ(first, second);
    E().Step();
    EXPECT_EQ(ActiveName(), "Level");
    EXPECT_EQ(E().FindComponents<LoadingScreen>().size(), 1u);
    // One second is well past the 0.5 s minimum of "Standard", so the reused screen must have
    // left.
    E().StepSeconds(1.0);
    EXPECT_EQ(Screen(), nullptr);
}
