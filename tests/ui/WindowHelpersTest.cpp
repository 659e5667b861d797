/*
 * Checks UI helpers that keep rectangles fitting the screen: a draggable window's clamping,
 * dragging, raising and resetting, and a scaler that follows the canvas height. The clamping rule
 * is tested first as a pure function on a table of positions, then through routed mouse events on
 * a real canvas. The scaler tests change a rectangle or the screen size, run a frame and look at
 * the resulting size. A progress bar that has no effect in the game is covered at the end.
 */
#include "platform/ui/Screen.h"
#include "platform/ui/UiTest.h"
#include "ui/DraggableUIWindow.h"
#include "ui/ParentScaler.h"
#include "ui/ProgressBar.h"

using namespace engine;
using namespace Veldra;

namespace
{

TEST(DraggableUIWindowClampTest, KeepsTheWindowOnScreenInCanvasUnits)
{
    // Positions are those of the window's centre, measured from the lower right corner, so x on
    // screen runs from -1280 to 0. Half of 200 x 100 has to fit on each side, which allows x from
    // -1180 to -100 and y from 50 to 670. A positive x is mirrored before clamping: 300 becomes
    // -300, and 5000 becomes -5000 and then -1180. A size larger than the screen leaves no valid
    // range, so that axis is centred at -640 or 360.
    const Vector2 screen{1280, 720};
    const Vector2 size{200, 100};
    const struct
    {
        const char* what;
        Vector2 wanted;
        Vector2 size;
        Vector2 result;
    } cases[] = {
        {"inside", {-400, 300}, size, {-400, 300}},
        {"past the left edge", {-1500, 300}, size, {-1180, 300}},
        {"past the right edge", {-20, 300}, size, {-100, 300}},
        {"to the other side: mirrored", {300, 300}, size, {-300, 300}},
        {"far to the other side", {5000, 300}, size, {-1180, 300}},
        {"below the bottom", {-400, -10}, size, {-400, 50}},
        {"above the top", {-400, 900}, size, {-400, 670}},
        {"wider than the screen: centred", {-100, 300}, {1500, 100}, {-640, 300}},
        {"taller than the screen: centred", {-400, 20}, {200, 800}, {-400, 360}},
    };
    for (const auto& c : cases)
    {
        const Vector2 r = DraggableUIWindow::Clamp(c.wanted, c.size, screen);
        EXPECT_FLOAT_EQ(r.x, c.result.x) << c.what;
        EXPECT_FLOAT_EQ(r.y, c.result.y) << c.what;
    }
}

class WindowHelpersTest : public ui_test::UiTest
{
protected:
    /// A 200 x 100 window anchored to the lower right corner, its centre at (-400, 300).
    SceneObject* Window()
    {
        SceneObject* window = Panel("Window", 0, 0, 200, 100);
        RectLayout& r = *window->Node().Rect();
        r.anchorMin = r.anchorMax = {1, 0};
        r.pivot = {0.5f, 0.5f};
        r.anchoredPosition = {-400, 300};
        // Added last, so the component finds the final anchors and position when it records where
        // a reset should return to.
        window->AddComponent<DraggableUIWindow>();
        return window;
    }
};

TEST_F(WindowHelpersTest, AWindowDraggedPastTheEdgeStaysOnScreenAtEveryCanvasScale)
{
    // Mouse positions are in screen pixels but anchored positions are in canvas units. At scale 1
    // the two agree, so only scale 2 reveals a missing conversion.
    for (float scale : {1.0f, 2.0f})
    {
        canvas->SetConstantScaleFactor(scale);
        SceneObject* window = Window();
        const Rect start = ui::Canvas::ScreenRect(*window);
        // Grabbed a little inside the corner, so the press lands on the window. The drag of -3000
        // is purely horizontal, so y must not change.
        const Vector2 grab{start.x + 10, start.y + 10};
        router.MouseButtonDown(MouseButton::Left, grab);
        router.MouseMoved(grab + Vector2{-3000, 0});
        router.MouseButtonUp(MouseButton::Left, grab + Vector2{-3000, 0});
        const Rect end = ui::Canvas::ScreenRect(*window);
        EXPECT_NEAR(end.x, 0.0f, 0.01f) << scale; // flush with the left edge of the screen
        EXPECT_NEAR(end.y, start.y, 0.01f) << scale;
        // Removed at once, so the next scale's window is not made while this one still lies there
        // to catch the press.
        E().DestroyImmediate(window);
    }
}

TEST_F(WindowHelpersTest, APressBringsTheWindowToTheFrontAndTheMiddleButtonResetsIt)
{
    SceneObject* window = Window();
    SceneObject* other = Panel("Other", 0, 0, 10, 10);
    // The later sibling starts in front, so the comparison after the press shows a real change of
    // order.
    EXPECT_GT(other->SiblingIndex(), window->SiblingIndex());
    // Moved by assignment after the component was added, so the reset has to return to the
    // position recorded earlier and not to this one.
    window->Node().Rect()->anchoredPosition = {-700, 500};
    E().GetInput().PressMouseButton(MouseButton::Middle);
    E().Step();
    const Rect at = ui::Canvas::ScreenRect(*window);
    router.MouseButtonDown(MouseButton::Middle,
                           {at.x + 5, at.y + 5}); // the middle button went down this frame
    EXPECT_GT(window->SiblingIndex(), other->SiblingIndex());
    EXPECT_EQ(window->Node().Rect()->anchoredPosition, (Vector2{-400, 300}));
}

TEST_F(WindowHelpersTest, ParentScalerRecomputesOnlyWhenTheCanvasHeightChanges)
{
    SceneObject* full = Box("Full", 0, 0, 300, 50);
    SceneObject* part = Box("Part", 0, 0, 300, 50);
    auto* fullScaler = Make("Full Scaler")->AddComponent<ParentScaler>();
    fullScaler->m_canvas = canvas;
    fullScaler->m_rectsToScale = {full};
    auto* partScaler = Make("Part Scaler")->AddComponent<ParentScaler>();
    partScaler->m_canvas = canvas;
    partScaler->m_rectsToScale = {part};
    // Full screen takes the whole canvas height. The part-screen results are 500 on a canvas of
    // 720 and 400 on one of 400, so the smaller canvas limits the height. The width of 300 is kept
    // in both modes.
    partScaler->m_mode = ParentScaleMode::PartScreen;
    E().Step();
    EXPECT_EQ(full->Node().Rect()->sizeDelta, (Vector2{300, 720}));
    EXPECT_EQ(part->Node().Rect()->sizeDelta, (Vector2{300, 500}));

    // A marker value: if the scaler recalculated every frame, it would put 720 back.
    full->Node().Rect()->sizeDelta.y = 10; // same canvas height: left alone
    E().Step();
    EXPECT_EQ(full->Node().Rect()->sizeDelta.y, 10.0f);

    ui::Screen::SetSize(E(), {1280, 400});
    E().Step();
    EXPECT_EQ(full->Node().Rect()->sizeDelta.y, 400.0f);
    EXPECT_EQ(part->Node().Rect()->sizeDelta.y, 400.0f);
    EXPECT_EQ(fullScaler->m_lastScaleHeight, 400.0f);
}

TEST(ProgressBarTest, DoesNothingInTheGame)
{
    // Show() reports false, and Clear() must be harmless although nothing was shown.
    EXPECT_FALSE(ProgressBar::Show(0, "Baking", "Tiles", 1, 10, true, true));
    ProgressBar::Clear(0);
}

} // namespace
