/*
 * Scrolls by shifting the content's anchored position; the scroll position itself is not stored
 * but worked out from the two rectangles whenever it is needed. Drags, wheel lines, normalized
 * positions and scrollbar changes all end in MoveContent, which bounds the move, updates the bars
 * and raises the event. The bars are written without notifying, so the path from bar to content
 * and back does not loop.
 */
#include "platform/ui/ScrollView.h"

#include "platform/engine/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Scrollbar.h"

#include <algorithm>
#include <cmath>

namespace engine::ui
{

namespace
{

float Min(const Rect& r, int axis)
{
    return axis == 0 ? r.XMin() : r.YMin();
}
float Max(const Rect& r, int axis)
{
    return axis == 0 ? r.XMax() : r.YMax();
}
float Length(const Rect& r, int axis)
{
    return axis == 0 ? r.width : r.height;
}
// Returns a reference so that the loops over both axes can write a component as well as read it.
float& Along(Vector2& v, int axis)
{
    return axis == 0 ? v.x : v.y;
}

/// The content's and the viewport's rectangles in the viewport's layout coordinates; false when
/// the pair cannot be measured.
bool Measure(const SceneObject* content, const SceneObject* viewport, Rect& contentRect, Rect& viewRect)
{
    // Only a direct child with a layout rectangle can be measured. On failure the output
    // rectangles stay unwritten, so callers must not use them.
    if (!content || !viewport || content->Parent() != viewport || !content->Node().Rect())
        return false;
    CanvasPlacement view;
    if (!Canvas::Place(*viewport, view))
        return false;
    viewRect = view.ownRect;
    contentRect = Canvas::PlaceChild(view, *content).rect;
    return true;
}

} // namespace

SceneObject* ScrollView::Viewport() const
{
    SceneObject* set = m_viewport.Get();
    return set ? set : &Object();
}

Scrollbar* ScrollView::HorizontalScrollbar() const
{
    return m_bars[0].Get();
}

void ScrollView::SetHorizontalScrollbar(Scrollbar* bar)
{
    AttachBar(0, bar);
}

Scrollbar* ScrollView::VerticalScrollbar() const
{
    return m_bars[1].Get();
}

void ScrollView::SetVerticalScrollbar(Scrollbar* bar)
{
    AttachBar(1, bar);
}

void ScrollView::AttachBar(int axis, Scrollbar* bar)
{
    // Without this a replaced bar would go on moving the content. The id belongs to the old bar's
    // event, so it must be used before it is overwritten below.
    if (Scrollbar* old = m_bars[axis].Get())
        old->onValueChanged.RemoveListener(m_barListeners[axis]);
    m_bars[axis] = bar;
    m_barListeners[axis] = 0;
    if (!bar)
        return;
    // The listener holds a Ref, not a bare pointer, because the bar may outlive the scroll view;
    // it then does nothing.
    const Ref<ScrollView> self(this);
    m_barListeners[axis] = bar->onValueChanged.AddListener(
        [self, axis](float value)
        {
            // The value fills both components, and the flags pick the one that counts.
            if (ScrollView* view = self.Get())
                view->SetAxes({value, value}, axis == 0, axis == 1);
        });
    UpdateBars();
}

void ScrollView::UpdateBars()
{
    Rect content, view;
    const bool measured = Measure(m_content.Get(), Viewport(), content, view);
    const Vector2 position = NormalizedPosition();
    for (int axis = 0; axis < 2; ++axis)
        if (Scrollbar* bar = m_bars[axis].Get())
        {
            const float contentLength = measured ? Length(content, axis) : 0.0f;
            // A viewport of 100 over content of 400 gives a handle of 0.25. Content shorter than
            // the viewport, or not measurable, gives a full handle of 1.
            bar->SetSize(contentLength > 0.0f ? std::min(1.0f, Length(view, axis) / contentLength) : 1.0f);
            // Notifying here would call the listener from AttachBar and move the content again.
            bar->SetValueWithoutNotify(axis == 0 ? position.x : position.y);
        }
}

void ScrollView::OnAfterFrame()
{
    UpdateBars();
}

Vector2 ScrollView::NormalizedPosition() const
{
    Rect content, view;
    Vector2 result;
    if (!Measure(m_content.Get(), Viewport(), content, view))
        return result;
    for (int axis = 0; axis < 2; ++axis)
    {
        const float range = Length(content, axis) - Length(view, axis);
        // With the viewport at 0..100 and the content at -75..325, the range is 300 and the
        // position (0 + 75) / 300 = 0.25. Content that fits leaves the axis at 0 and avoids
        // dividing by zero.
        if (range > 0.0f)
            Along(result, axis) = std::clamp((Min(view, axis) - Min(content, axis)) / range, 0.0f, 1.0f);
    }
    return result;
}

void ScrollView::SetNormalizedPosition(Vector2 position)
{
    SetAxes(position, true, true);
}

void ScrollView::SetHorizontalNormalizedPosition(float x)
{
    SetAxes({x, 0.0f}, true, false);
}

void ScrollView::SetVerticalNormalizedPosition(float y)
{
    SetAxes({0.0f, y}, false, true);
}

void ScrollView::SetAxes(Vector2 normalized, bool horizontal, bool vertical)
{
    Rect content, view;
    if (!Measure(m_content.Get(), Viewport(), content, view))
        return;
    Vector2 delta;
    for (int axis = 0; axis < 2; ++axis)
    {
        const float wanted = Along(normalized, axis);
        const float range = Length(content, axis) - Length(view, axis);
        // A skipped axis keeps a delta of 0, so it stays where it is while the other moves.
        if (!(axis == 0 ? horizontal : vertical) || !std::isfinite(wanted) || range <= 0.0f)
            continue;
        // The inverse of NormalizedPosition: with the viewport at 0..100 and the content at
        // -75..325, a wanted 0.5 gives 0 - 150 + 75 = -75, which brings the low edge to -150.
        Along(delta, axis) = Min(view, axis) - std::clamp(wanted, 0.0f, 1.0f) * range - Min(content, axis);
    }
    MoveContent(delta);
}

void ScrollView::Scroll(Vector2 lines)
{
    // Turning the wheel away shows what lies above: the content moves down.
    MoveContent({-lines.x * m_scrollSensitivity, -lines.y * m_scrollSensitivity});
}

void ScrollView::OnDrag(const PointerData& data)
{
    if (!data.IsPrimary() || !m_content)
        return;
    // The pointer's delta is in screen pixels, while the content moves in its parent's units.
    MoveContent(Canvas::ScreenDeltaToParentLocal(*m_content.Get(), data.delta));
}

void ScrollView::MoveContent(Vector2 delta)
{
    Rect content, view;
    SceneObject* target = m_content.Get();
    if (!Measure(target, Viewport(), content, view))
        return;
    Vector2 moved;
    for (int axis = 0; axis < 2; ++axis)
    {
        if (!(axis == 0 ? m_horizontal : m_vertical))
            continue;
        // Bounds of the content's low edge: covering the viewport when larger, inside it when smaller.
        const float a = Min(view, axis);
        // For a viewport at 0..100, content of length 400 gives a = 0 and b = -300, so its low
        // edge may lie in -300..0. Content of length 40 gives b = 60 and the span 0..60. The order
        // of a and b thus flips, and clamp needs the smaller first.
        const float b = Max(view, axis) - Length(content, axis);
        const float low = std::min(a, b);
        const float high = std::max(a, b);
        const float wanted = std::clamp(Min(content, axis) + Along(delta, axis), low, high);
        Along(moved, axis) = wanted - Min(content, axis);
    }
    // Pushing against a bound moves nothing, so it raises no event.
    if (moved == Vector2())
        return;
    // The shift comes first because UpdateBars and NormalizedPosition measure the content anew.
    target->Node().Rect()->anchoredPosition += moved;
    UpdateBars();
    onValueChanged.Invoke(NormalizedPosition());
}

} // namespace engine::ui
