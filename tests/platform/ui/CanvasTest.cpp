/*
 * Builds small object trees under the fixture's canvas and reads back what the canvas code derives
 * from them: screen rectangles, scale factors, hit results and the ordered draw list. Screen
 * coordinates start at the lower left with y upwards, and the expected numbers assume a 1280 x 720
 * screen unless a test sets another size. Layouts resolve from parent to child, so a parent's
 * scale, turn or mask shows up in the results for its children. Screen size belongs to an engine,
 * which is why queries about the whole screen take one.
 */
#include "platform/ui/Canvas.h"

#include "UiTest.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/Screen.h"

#include <cmath>

using namespace engine;
using namespace engine::ui;

namespace
{

class CanvasTest : public ui_test::UiTest
{
};

TEST_F(CanvasTest, RectLayoutPlacesChildrenInTheParentRectangle)
{
    struct Case
    {
        const char* what;
        RectLayout layout;
        Rect screen;
    };
    // A layout lists the lower and upper anchors, the pivot, the position and the size added to
    // the anchor span. For the stretched case the span is the whole parent, so the width is 1280 -
    // 20 = 1260 and the height 720 - 40 = 680; the centred pivot splits the rest into margins of
    // 10 and 20. The top bar hangs by its upper edge at 720 - 5 = 715, so it starts at 715 - 60 =
    // 655.
    const Case cases[] = {
        {"centred box", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}}, {590, 335, 100, 50}},
        {"lower-left pivot, moved", {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {30, 40}}, {10, 20, 30, 40}},
        {"stretched with margins", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}}, {10, 20, 1260, 680}},
        {"top bar", {{0, 1}, {1, 1}, {0.5f, 1}, {0, -5}, {0, 60}}, {0, 655, 1280, 60}},
        {"right-anchored, pivot right",
         {{1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-10, 0}, {200, 100}},
         {1070, 310, 200, 100}},
    };
    for (const Case& c : cases)
    {
        SceneObject* o = Make(c.what, canvasObject);
        o->Node().MakeRect() = c.layout;
        EXPECT_EQ(Canvas::ScreenRect(*o), c.screen) << c.what;
    }
}

TEST_F(CanvasTest, NestedObjectsFollowTheirParentAndItsScale)
{
    SceneObject* parent = Box("Parent", 100, 100, 200, 200);
    parent->Node().SetLocalScale({2, 2, 1});
    SceneObject* child = Box("Child", 10, 10, 20, 20, parent);
    // The parent's pivot (its lower-left corner) stays put; everything inside doubles.
    EXPECT_EQ(Canvas::ScreenRect(*parent), Rect(100, 100, 400, 400));
    // The child's offset and size both double: 100 + 2 x 10 = 120 and 2 x 20 = 40. LocalRect
    // leaves the parent's scale out.
    EXPECT_EQ(Canvas::ScreenRect(*child), Rect(120, 120, 40, 40));
    EXPECT_EQ(Canvas::LocalRect(*child), Rect(10, 10, 20, 20));

    // The child's pivot is its lower-left corner too, so the rectangle's x and y must equal the
    // target point exactly.
    Canvas::MovePivotToScreenPoint(*child, {200, 300});
    EXPECT_EQ(Canvas::ScreenRect(*child).x, 200.0f);
    EXPECT_EQ(Canvas::ScreenRect(*child).y, 300.0f);
    EXPECT_EQ(Canvas::ScreenDeltaToParentLocal(*child, {10, -4}), Vector2(5, -2));
}

TEST_F(CanvasTest, TurnedObjectsTurnTheirChildrenAndTheirHitArea)
{
    // A 200 x 20 bar with its pivot at its left end, turned a quarter counter-clockwise about the
    // screen's normal: it now points straight up from (600, 300).
    SceneObject* bar = Box("Bar", 600, 300, 200, 20);
    // Moving the pivot to the middle of the left end makes the unturned bar span y 290 to 310.
    // After the quarter turn it covers x 590 to 610 and y 300 to 500.
    bar->Node().Rect()->pivot = {0.0f, 0.5f};
    bar->Node().SetLocalRotation(Quaternion::AngleAxis(90, Vector3::Forward()));
    bar->AddComponent<Image>();
    SceneObject* tip = Panel("Tip", 190, 0, 10, 10, bar);

    CanvasItem barItem, tipItem;
    // Whatever is not the bar overwrites tipItem, so the last such item stays. That is the tip,
    // because the list runs back to front and the canvas's own item comes earlier.
    for (const CanvasItem& item : Canvas::DrawList(E()))
        (item.object == bar ? barItem : tipItem) = item;
    const auto near = [](Vector2 a, Vector2 b)
    { return std::abs(a.x - b.x) < 1e-3f && std::abs(a.y - b.y) < 1e-3f; };
    EXPECT_NEAR(barItem.turn, 1.5707963f, 1e-5f);
    // screenRect is the rectangle before the turn. Its lower-right corner (800, 290) lies (200,
    // -10) from the pivot, which a quarter turn makes (10, 200), hence (610, 500).
    EXPECT_TRUE(
        near(barItem.TurnedPoint({barItem.screenRect.XMax(), barItem.screenRect.YMin()}), {610, 500}));
    EXPECT_TRUE(near({barItem.Bounds().x, barItem.Bounds().y}, {590, 300}));
    EXPECT_TRUE(near({tipItem.Bounds().x, tipItem.Bounds().y}, {600, 490}));

    EXPECT_EQ(PointerRouter::HitTest(E(), {600, 450}), bar);     // along the turned bar
    EXPECT_EQ(PointerRouter::HitTest(E(), {700, 300}), nullptr); // where it lay before the turn
    EXPECT_EQ(PointerRouter::HitTest(E(), {605, 495}), tip);
    // Level with the tip but left of it: the tip covers only x 600 to 610 of the bar's width.
    EXPECT_EQ(PointerRouter::HitTest(E(), {595, 495}), bar);
    // Screen movements map back into the turned frame: moving up moves along the bar.
    EXPECT_TRUE(near(Canvas::ScreenDeltaToParentLocal(*tip, {0, 10}), {10, 0}));
    EXPECT_TRUE(near(Canvas::ScreenToLocal(*bar, {600, 350}), {50, 0}));
}

TEST_F(CanvasTest, ScaleWithScreenSizeBlendsWidthAndHeight)
{
    struct Case
    {
        Vector2 screen;
        float match;
        float scale;
    };
    // Against the 1280 x 720 reference, a 2560 x 720 screen gives ratios of 2 for width and 1 for
    // height. Match 0 takes the width, 1 the height, and 0.5 their geometric mean, the square root
    // of 2, not the average 1.5.
    const Case cases[] = {
        {{1280, 720}, 0.5f, 1.0f}, {{2560, 1440}, 0.5f, 2.0f},           {{2560, 720}, 0.0f, 2.0f},
        {{2560, 720}, 1.0f, 1.0f}, {{2560, 720}, 0.5f, std::sqrt(2.0f)},
    };
    canvas->SetScaleMode(CanvasScaleMode::ScaleWithScreenSize);
    for (const Case& c : cases)
    {
        Screen::SetSize(E(), c.screen);
        canvas->SetMatchWidthOrHeight(c.match);
        EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-5f)
            << c.screen.x << "x" << c.screen.y << " match " << c.match;
        // The canvas measures itself in its own units, so its size times the factor must give back
        // the screen's width whatever the match.
        EXPECT_NEAR(canvas->Size().x * canvas->ScaleFactor(), c.screen.x, 1e-3f);
    }
}

TEST_F(CanvasTest, BadSizesAreRefusedWithAWarning)
{
    Screen::SetSize(E(), {0, 720});
    canvas->SetReferenceResolution({-1, 10});
    canvas->SetConstantScaleFactor(0.0f);
    // A refused value leaves the earlier one in place, here the defaults, and each of the three
    // calls logs one line.
    EXPECT_EQ(Screen::Size(E()), Screen::DefaultSize());
    EXPECT_EQ(canvas->ReferenceResolution(), Vector2(1280, 720));
    EXPECT_EQ(canvas->ScaleFactor(), 1.0f);
    EXPECT_EQ(m_log.Lines().size(), 3u);
}

TEST_F(CanvasTest, EachEngineLaysOutForItsOwnScreen)
{
    canvas->SetScaleMode(CanvasScaleMode::ScaleWithScreenSize);
    EngineOptions options;
    options.settingsFile = m_folder.Path() / "other.json";
    Engine other(std::move(options)); // made last: the current engine
    auto* otherCanvas = other.CreateObject("Canvas")->AddComponent<Canvas>();
    Screen::SetSize(other, {2560, 1440});
    // No scale mode is set on otherCanvas, so this also relies on a new canvas following its
    // screen by default: 2560 / 1280 = 2.
    EXPECT_EQ(otherCanvas->ScaleFactor(), 2.0f);
    EXPECT_EQ(canvas->ScaleFactor(), 1.0f);

    Screen::SetSize({640, 360}); // the form without an engine reaches the current one
    EXPECT_EQ(otherCanvas->ScaleFactor(), 0.5f);
    EXPECT_EQ(Screen::Size(E()), Screen::DefaultSize());
}

TEST_F(CanvasTest, DrawListRunsBackToFrontAcrossCanvases)
{
    SceneObject* back = Panel("Back", 0, 0, 10, 10);
    SceneObject* front = Panel("Front", 0, 0, 10, 10);
    SceneObject* hidden = Panel("Hidden", 0, 0, 10, 10);
    hidden->SetActive(false);
    SceneObject* overlayObject = Make("Overlay");
    overlayObject->AddComponent<Canvas>()->SetSortOrder(5);
    SceneObject* overlayPanel = Panel("OverlayPanel", 0, 0, 10, 10, overlayObject);
    SceneObject* lowObject = Make("Low");
    lowObject->AddComponent<Canvas>()->SetSortOrder(-1);

    std::vector<std::string> names;
    for (const CanvasItem& item : Canvas::DrawList(E()))
        names.push_back(item.object->Name());
    // Sort order decides between canvases, so Low comes first although it was made last. Within a
    // canvas a parent precedes its children and siblings keep the order they were made in. The
    // inactive panel has no entry.
    const std::vector<std::string> expected = {"Low", "Canvas", "Back", "Front", "Overlay", "OverlayPanel"};
    EXPECT_EQ(names, expected);
    (void)back, (void)front, (void)overlayPanel;
}

TEST_F(CanvasTest, NestedCanvasWithOverrideSortingDrawsInItsOwnOrder)
{
    SceneObject* popup = Box("Popup", 0, 0, 10, 10);
    Canvas* popupCanvas = popup->AddComponent<Canvas>();
    popupCanvas->SetOverrideSorting(true);
    popupCanvas->SetSortOrder(10);
    // Made after the popup, this panel would normally be drawn over it; the popup's own sort order
    // of 10 must still put it last.
    Panel("After", 0, 0, 10, 10);
    const std::vector<CanvasItem> items = Canvas::DrawList(E());
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items.back().object->Name(), "Popup");
    EXPECT_EQ(items.back().sortOrder, 10);
}

TEST_F(CanvasTest, RectMaskClipsWhatLiesBelowIt)
{
    SceneObject* view = Box("View", 100, 100, 50, 50);
    view->AddComponent<RectMask>();
    Panel("Inside", -20, -20, 100, 100, view);
    Panel("Outside", 0, 0, 10, 10);
    for (const CanvasItem& item : Canvas::DrawList(E()))
    {
        if (item.object->Name() == "Inside")
        {
            // The mask leaves the item's rectangle whole, starting at 100 - 20 = 80, and passes
            // the visible window separately in clip.
            EXPECT_TRUE(item.clipped);
            EXPECT_EQ(item.clip, Rect(100, 100, 50, 50));
            EXPECT_EQ(item.screenRect, Rect(80, 80, 100, 100));
        }
        if (item.object->Name() == "Outside")
        {
            EXPECT_FALSE(item.clipped);
        }
    }
}

TEST_F(CanvasTest, ObjectsOutsideAUiTreeHaveNoPlacement)
{
    SceneObject* loose = Make("Loose");
    CanvasPlacement placement;
    // Without a canvas above it an object gets neutral answers instead of an error, including a
    // scale of 1 that leaves sizes as they are.
    EXPECT_FALSE(Canvas::Place(*loose, placement));
    EXPECT_EQ(Canvas::ScreenRect(*loose), Rect());
    EXPECT_EQ(Canvas::RootCanvasOf(*loose), nullptr);
    EXPECT_EQ(Canvas::ScaleFactorOf(*loose), 1.0f);
}

} // namespace
