/*
 * Exercises tooltip lookup, box layout, placement, timing and theming on one fixture that wires a
 * manager, its box and a profile by hand. Controls are hovered through the router's mouse events,
 * while the pivot and the scene objects follow the mouse position set in the engine's input. A
 * trigger under the mouse starts the manager's delay, and when it has run out the manager fills
 * the box and activates its object, so the tests step simulated time to just before or just after
 * that moment. Direct calls to ShowTooltip skip the wait.
 */
#include "ui/Tooltip.h"

#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/render/Camera.h"
#include "platform/ui/PointerInput.h"
#include "platform/ui/UiTest.h"
#include "ui/TooltipManager.h"
#include "ui/TooltipTrigger.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace engine;
using namespace Veldra;

namespace
{

/// A live tooltip manager with its box (a header, a content text and a layout element) and a
/// profile with three entries, over the UI test's 1280 x 720 canvas.
class TooltipTest : public ui_test::UiTest
{
protected:
    TooltipTest()
    {
        SceneObject* managerObject = Make("Tooltip Manager");
        manager = managerObject->AddComponent<TooltipManager>();
        // The fixture shares the profile with the manager, so tests can read what AddTooltip and
        // RemoveTooltip did to the list, or empty it behind the manager's back.
        profile = std::make_shared<TooltipProfile>();
        profile->m_tooltips = {{"photo.fov", "Field of View", "Vertical angle"},
                               {"photo.fov.advanced", "Advanced", "More"},
                               {"screenshot.format", "Format", "EXR, JPG, PNG or TGA"}};
        manager->m_tooltipProfile = profile;
        // One second is the figure that the waits of 0.5, 0.9, 1.1 and 1.5 seconds in the tests
        // are chosen around.
        manager->m_tooltipDelay = 1.0f;

        boxObject = Box("Tooltip", 0, 0, 200, 60);
        // The box sits at the mouse, so it must not be a pointer target itself; otherwise it could
        // cover the control and end the hover that opened it.
        boxObject->AddComponent<ui::Image>()->SetRaycastTarget(false);
        header = Box("Header", 0, 30, 200, 30, boxObject)->AddComponent<ui::Text>();
        content = Box("Content", 0, 0, 200, 30, boxObject)->AddComponent<ui::Text>();
        layout = boxObject->AddComponent<ui::LayoutElement>();
        box = boxObject->AddComponent<Tooltip>();
        box->m_headerText = header;
        box->m_contentText = content;
        box->m_layoutElement = layout;
        // Small enough for short literals to fall on either side of the limit; "Ten chars!" has
        // exactly 10 characters.
        box->m_contentWrapLimit = 10;
        manager->m_tooltip = box;
        // Hidden from the start, so that Shown() turns true only when something has shown the box.
        boxObject->SetActive(false);
    }

    bool Shown() const { return boxObject->ActiveSelf(); }

    /// A control with a trigger at (400, 400), 100 x 40.
    TooltipTrigger* Control()
    {
        // The tests use (450, 420) as a point on this control and (900, 100) as a point away from
        // it.
        SceneObject* control = Panel("Control", 400, 400, 100, 40);
        auto* trigger = control->AddComponent<TooltipTrigger>();
        trigger->m_tooltipHeader = "Exposure";
        trigger->m_tooltipContent = "Brightness of the shot";
        return trigger;
    }

    TooltipManager* manager = nullptr;
    std::shared_ptr<TooltipProfile> profile;
    SceneObject* boxObject = nullptr;
    ui::Text* header = nullptr;
    ui::Text* content = nullptr;
    ui::LayoutElement* layout = nullptr;
    Tooltip* box = nullptr;
};

TEST_F(TooltipTest, LookupsTakeTheFirstEntryWhoseIdContainsTheText)
{
    const struct
    {
        const char* id;
        // An empty optional means that no entry is expected, which keeps a failed lookup distinct
        // from an entry whose header is empty.
        std::optional<std::string> header;
    } cases[] = {
        {"fov", "Field of View"}, // a substring of two ids: the first in list order
        {"advanced", "Advanced"}, // only the second
        {"", "Field of View"},    // the empty id matches the first entry
        {"format", "Format"},     {"zoom", std::nullopt},
    };
    for (const auto& c : cases)
    {
        const std::optional<TooltipProfileData> found = manager->GetTooltip(c.id);
        EXPECT_EQ(found ? std::optional(found->m_header) : std::nullopt, c.header) << c.id;
    }
    // Only "zoom" fails among the five lookups, so a count of 1 also shows that the empty id does
    // not warn.
    EXPECT_EQ(m_log.Count(LogLevel::Warning,
                          "Tooltip 'zoom' ID was not found please make sure you include it "
                          "in the tooltips from the Tooltip Manager"),
              1);
}

TEST_F(TooltipTest, AddRemoveAndTheWarningsOfAMissingOrEmptyProfile)
{
    manager->AddTooltip("weather.rain", "Rain", "Rain on or off");
    manager->AddTooltip(TooltipProfileData{}); // empty: ignored
    // Three entries from the fixture plus the rain entry make 4; the default-constructed one is
    // not counted.
    EXPECT_EQ(profile->m_tooltips.size(), 4u);
    EXPECT_TRUE(manager->RemoveTooltip("fov")); // the first that contains it
    // Removal uses the same substring rule as lookup: "fov" is in the first two ids, but only
    // "photo.fov" goes, which moves the advanced entry to the front.
    EXPECT_EQ(profile->m_tooltips.front().m_tooltipID, "photo.fov.advanced");
    EXPECT_FALSE(manager->RemoveTooltip("zoom"));

    profile->m_tooltips.clear();
    EXPECT_FALSE(manager->GetTooltip("fov"));
    EXPECT_EQ(m_log.Count(LogLevel::Warning, "No tooltips have been created"), 1);

    manager->m_tooltipProfile = nullptr;
    EXPECT_FALSE(manager->GetTooltip("fov"));
    manager->AddTooltip("a", "b", "c");
    EXPECT_FALSE(manager->RemoveTooltip("a"));
    // Lookup, adding and removing each warn once when there is no profile, which makes 3.
    EXPECT_EQ(m_log.Count(LogLevel::Warning, "Tooltip profile is null on the tooltip manager"), 3);
}

TEST_F(TooltipTest, PivotFollowsTheMouseWithTheHalfHeightRule)
{
    // The two factors differ so that a mix-up of the halves shows. The pivot's x is the mouse's
    // share of the width, and y is its share of the height times the factor: 540 / 720 * 3 = 2.25
    // in the top half, 180 / 720 * 2 = 0.5 in the bottom half. At exactly half the height the top
    // factor would give 1.5 instead of 1.
    manager->m_tooltipYOffsetBottomHalf = 2.0f;
    manager->m_tooltipYOffsetTopHalf = 3.0f;
    const struct
    {
        Vector2 mouse;
        Vector2 pivot;
    } cases[] = {
        {{0, 0}, {0.0f, 0.0f}},       {{640, 180}, {0.5f, 0.5f}},
        {{1280, 360}, {1.0f, 1.0f}}, // exactly half the height: the bottom-half factor
        {{320, 540}, {0.25f, 2.25f}}, {{320, 720}, {0.25f, 3.0f}},
    };
    for (const auto& c : cases)
    {
        const Vector2 pivot = manager->PivotFor(c.mouse, {1280, 720});
        EXPECT_FLOAT_EQ(pivot.x, c.pivot.x);
        EXPECT_FLOAT_EQ(pivot.y, c.pivot.y);
    }
    // The same rule is now checked through the manager's own frame update. The box is still hidden
    // here, yet its pivot and position follow the mouse. With a pivot of (0.5, 0.5) its centre
    // should lie on the mouse.
    E().GetInput().SetMousePosition({640, 180});
    E().Step();
    EXPECT_FLOAT_EQ(boxObject->Node().Rect()->pivot.y, 0.5f);
    const Rect screen = ui::Canvas::ScreenRect(*boxObject);
    EXPECT_NEAR(screen.x + screen.width * 0.5f, 640.0f, 0.01f); // the pivot sits on the mouse
    EXPECT_NEAR(screen.y + screen.height * 0.5f, 180.0f, 0.01f);
}

TEST_F(TooltipTest, TextsBeyondTheWrapLimitSwitchTheLayoutElementOn)
{
    const struct
    {
        const char* header;
        const char* content;
        bool wraps;
        bool headerShown;
    } cases[] = {
        {"Short", "Short", false, true},
        {"A header far too long", "Short", true, true}, // the header alone is enough
        {"", "Content over ten", true, false},
        {"", "", false, false},
        {"Ten chars!", "Ten chars!", false, true}, // exactly at the limit
    };
    for (const auto& c : cases)
    {
        // The content comes first and the header second, the reverse of the table's columns.
        box->SetTooltipText(c.content, c.header);
        EXPECT_EQ(layout->Enabled(), c.wraps) << c.header << "/" << c.content;
        // An empty header switches its object off, so that it takes no line in the box.
        EXPECT_EQ(header->Object().ActiveSelf(), c.headerShown) << c.header;
        EXPECT_EQ(content->GetText(), c.content);
    }
}

TEST_F(TooltipTest, ShowsAfterTheDelayInRealTimeAndNotWhenLeftBefore)
{
    TooltipTrigger* trigger = Control();
    E().Step();
    router.MouseMoved({450, 420});
    E().StepSeconds(0.5);
    router.MouseMoved({900, 100}); // left before the delay
    // By now 1.5 seconds have passed since the mouse entered, more than the delay, so a hidden box
    // means that leaving cancelled the pending tooltip.
    E().StepSeconds(1.0);
    EXPECT_FALSE(Shown());

    E().SetTimeScale(0.0f); // a paused game still shows tooltips
    router.MouseMoved({450, 420});
    // The wait starts afresh on entering again: if the earlier 0.5 seconds were carried over, 0.9
    // more would already show the box. Another 0.2 brings the total to 1.1, past the delay.
    E().StepSeconds(0.9);
    EXPECT_FALSE(Shown());
    E().StepSeconds(0.2);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(header->GetText(), "Exposure");
    EXPECT_EQ(content->GetText(), "Brightness of the shot");

    router.MouseMoved({900, 100});
    // No frame is run before this check: leaving hides the box within the mouse event itself.
    EXPECT_FALSE(Shown());
    (void)trigger;
}

TEST_F(TooltipTest, InteractionModeDecidesWhichTriggersReact)
{
    Control();
    manager->m_interactionMode = InteractionMode::SceneObjects;
    router.MouseMoved({450, 420});
    // Well past the delay, so the box stays hidden because of the mode and not because of the
    // timing.
    E().StepSeconds(1.5);
    EXPECT_FALSE(Shown());
}

TEST_F(TooltipTest, AnyClickOrKeyHidesTheBoxAndHoldingAButtonKeepsItHidden)
{
    // The release of the key row is empty because a tap leaves nothing held; the button rows stay
    // pressed until their release runs.
    const struct
    {
        const char* what;
        std::function<void(Input&)> press, release;
    } cases[] = {
        {"key", [](Input& i) { i.TapKey(KeyCode::Space); }, [](Input&) {}},
        {"left button", [](Input& i) { i.PressMouseButton(MouseButton::Left); },
         [](Input& i) { i.ReleaseMouseButton(MouseButton::Left); }},
        {"right button", [](Input& i) { i.PressMouseButton(MouseButton::Right); },
         [](Input& i) { i.ReleaseMouseButton(MouseButton::Right); }},
    };
    for (const auto& c : cases)
    {
        TooltipManager::ShowTooltip("text", "header");
        // One frame is enough, although the delay is a full second.
        E().Step();
        ASSERT_TRUE(Shown()) << c.what;
        c.press(E().GetInput());
        E().Step();
        EXPECT_FALSE(Shown()) << c.what;
        TooltipManager::ShowTooltip("text", "header"); // shown again while the button is held
        E().Step();
        // Only the key row may show the box again. A held button hides it in every frame, not just
        // in the frame of the press.
        EXPECT_EQ(Shown(), std::string(c.what) == "key") << c.what;
        // The rows share one input state, so the button has to be let go, and a frame run, before
        // the next row expects a visible box.
        c.release(E().GetInput());
        E().Step();
    }
}

TEST_F(TooltipTest, TheDarkAndLightThemesColourTheBoxOnceEverythingIsSet)
{
    auto* background = boxObject->GetComponent<ui::Image>();
    manager->m_themeSettings.m_background = background;
    manager->m_themeSettings.m_header = header;
    E().Step();
    // White is the image's untouched colour and also the light theme's background, so the dark
    // theme is tested first, where a change can be seen.
    EXPECT_EQ(background->GetColor(), Color::White()); // the content text is missing: no theme
    manager->m_themeSettings.m_content = content;
    E().Step();
    EXPECT_EQ(background->GetColor(), TooplipThemeSetup::kDarkBackground);
    EXPECT_EQ(content->GetColor(), Color::White());
    // Changing the field is enough: the next frame applies the theme without a further call.
    manager->m_themeSettings.m_theme = TooltipTheme::Light;
    E().Step();
    EXPECT_EQ(background->GetColor(), Color::White());
    EXPECT_EQ(header->GetColor(), Color::Black());
}

TEST_F(TooltipTest, SceneObjectsUnderTheMouseShowTheirTooltipsThroughTheMainCamera)
{
    SceneObject* cameraObject = Make("Main Camera");
    // The tag is what makes this the main camera through which the mouse position is cast into the
    // scene.
    cameraObject->SetTag("MainCamera");
    cameraObject->AddComponent<Camera>();
    SceneObject* crate = Make("Crate");
    crate->Node().SetPosition({0, 0, 10});
    // The collider is what the pointer can hit; the crate has no visible shape or UI element.
    crate->AddComponent<BoxCollider>()->SetSize({2, 2, 2});
    auto* trigger = crate->AddComponent<TooltipTrigger>();
    trigger->m_tooltipContent = "A crate";
    Make("Pointer")->AddComponent<ui::PointerInput>();

    E().GetInput().SetMousePosition({100, 100}); // beside the crate
    E().StepSeconds(1.5);
    EXPECT_FALSE(Shown());
    // The centre of the 1280 x 720 canvas, which looks along the camera's axis to the crate 10
    // units ahead.
    E().GetInput().SetMousePosition({640, 360}); // straight ahead: on the crate
    E().StepSeconds(1.1);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(content->GetText(), "A crate");
    E().GetInput().SetMousePosition({100, 100});
    E().Step();
    EXPECT_FALSE(Shown());

    // Until here the mode was the default, which reacts to scene objects as well as to UI
    // controls. With UI alone, the same position and a longer wait show nothing.
    manager->m_interactionMode = InteractionMode::UI;
    E().GetInput().SetMousePosition({640, 360});
    E().StepSeconds(1.5);
    EXPECT_FALSE(Shown());
}

} // namespace
