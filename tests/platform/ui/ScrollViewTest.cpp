/*
 * Checks how a scroll view maps normalized positions and wheel steps onto its content's position,
 * and how a linked scrollbar stays in step with it. The view is 200 x 100 and the content 600 x
 * 500, so the content can travel from 0 to -400 on both axes. The scrollbar fixture extends the
 * first one and adds a bar beside the view, which is then set directly or dragged through the
 * router.
 */
#include "platform/ui/ScrollView.h"

#include "UiTest.h"
#include "platform/ui/Scrollbar.h"

#include <vector>

using namespace engine;
using namespace engine::ui;

namespace
{

class ScrollViewTest : public ui_test::UiTest
{
protected:
    ScrollViewTest()
    {
        view = Box("View", 100, 100, 200, 100)->AddComponent<ScrollView>();
        content = Box("Content", 0, 0, 600, 500, &view->Object());
        view->SetContent(content);
        // Added last, so that nothing raised while the view is being set up is recorded.
        view->onValueChanged.AddListener([this](Vector2 p) { heard.push_back(p); });
    }
    Vector2 ContentAt() const { return content->Node().Rect()->anchoredPosition; }
    ScrollView* view = nullptr;
    SceneObject* content = nullptr;
    std::vector<Vector2> heard;
};

TEST_F(ScrollViewTest, NormalizedPositionMovesTheContent)
{
    struct Case
    {
        Vector2 set;
        Vector2 contentAt;
        Vector2 read;
    };
    // The position is minus the normalized value times the 400 units of travel: 0.25 gives -100.
    // Values outside 0 to 1 are clamped on each axis separately and read back clamped.
    const Case cases[] = {
        {{0, 0}, {0, 0}, {0, 0}},       // left edge, bottom
        {{1, 1}, {-400, -400}, {1, 1}}, // right edge, top
        {{0.5f, 0.25f}, {-200, -100}, {0.5f, 0.25f}},
        {{-3, 7}, {0, -400}, {0, 1}}, // clamped
    };
    for (const Case& c : cases)
    {
        view->SetNormalizedPosition(c.set);
        EXPECT_EQ(ContentAt(), c.contentAt) << c.set.x << ", " << c.set.y;
        EXPECT_EQ(view->NormalizedPosition(), c.read);
    }
    EXPECT_EQ(heard.size(), 3u); // one per move; the first case moved nothing
}

TEST_F(ScrollViewTest, ScrollingKeepsTheContentOverTheViewport)
{
    view->SetVerticalNormalizedPosition(1.0f);
    view->Scroll({0, 100}); // already at the top: nothing moves
    EXPECT_EQ(ContentAt().y, -400);
    // A step of -2 moves the content by 40, which is 20 units a step. Once vertical scrolling is
    // off, neither the wheel nor a normalized position moves it on that axis.
    view->Scroll({0, -2});
    EXPECT_EQ(ContentAt().y, -360);
    view->SetVertical(false);
    view->Scroll({0, -2});
    view->SetVerticalNormalizedPosition(0.0f);
    EXPECT_EQ(ContentAt().y, -360);
}

TEST_F(ScrollViewTest, ContentSmallerThanTheViewportStaysInside)
{
    content->Node().Rect()->sizeDelta = {50, 50};
    view->SetNormalizedPosition({1, 1});
    EXPECT_EQ(ContentAt(), Vector2(0, 0));
    // Content of 50 x 50 may move inside the view but not leave it: it stops at 200 - 50 = 150 and
    // 100 - 50 = 50. With nothing to scroll, the normalized position reads 0 wherever the content
    // lies.
    view->Scroll({-100, -100});
    EXPECT_EQ(ContentAt(), Vector2(150, 50));
    EXPECT_EQ(view->NormalizedPosition(), Vector2(0, 0));
}

} // namespace

namespace
{

class ScrollbarTest : public ScrollViewTest
{
protected:
    ScrollbarTest()
    {
        SceneObject* track = Box("Track", 300, 100, 20, 100);
        track->AddComponent<Image>();
        bar = track->AddComponent<Scrollbar>();
        handle = Box("Handle", 0, 0, 0, 0, track);
        // Stretches the handle over the track's width; the bar then sets its vertical anchors.
        handle->Node().Rect()->anchorMax = {1, 0};
        bar->SetHandleRect(handle);
        view->SetVerticalScrollbar(bar);
    }
    Scrollbar* bar = nullptr;
    SceneObject* handle = nullptr;
};

TEST_F(ScrollbarTest, BarAndViewFollowEachOther)
{
    EXPECT_FLOAT_EQ(bar->Size(), 0.2f); // 100 of 500 units visible
    bar->SetValue(1.0f);
    EXPECT_EQ(ContentAt().y, -400);
    // The handle takes 0.2 of the track, leaving 0.8 to travel, so its lower anchor is the value
    // times 0.8: 0.8 at value 1 and 0.2 at value 0.25.
    EXPECT_FLOAT_EQ(handle->Node().Rect()->anchorMin.y, 0.8f);
    view->SetVerticalNormalizedPosition(0.25f);
    EXPECT_FLOAT_EQ(bar->Value(), 0.25f);
    EXPECT_FLOAT_EQ(handle->Node().Rect()->anchorMin.y, 0.2f);
}

TEST_F(ScrollbarTest, DraggingTheHandleScrolls)
{
    bar->SetValue(0.0f); // handle covers screen y 100..120
    router.MouseButtonDown(MouseButton::Left, {310, 110});
    EXPECT_FLOAT_EQ(bar->Value(), 0.0f) << "pressing the handle keeps it where it is";
    router.MouseMoved({310, 150}); // 40 of the 80 units of travel
    router.MouseButtonUp(MouseButton::Left, {310, 150});
    EXPECT_FLOAT_EQ(bar->Value(), 0.5f);
    EXPECT_FLOAT_EQ(view->VerticalNormalizedPosition(), 0.5f);

    // Centring the 20-unit handle on 195 would put its bottom 85 units up the track, past the 80
    // it can travel, so the value stops at 1.
    router.Click({310, 195}); // beside the handle: its centre jumps there, clamped at the end
    EXPECT_FLOAT_EQ(bar->Value(), 1.0f);
}

} // namespace
