#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/math/Vector2.h"
#include "platform/ui/Event.h"
#include "platform/ui/PointerHandler.h"

namespace engine
{
class SceneObject;
}

namespace engine::ui
{

class Scrollbar;

/// Shows a part of a larger content object through a viewport and moves the content with pointer
/// drags. The content must be a child of the viewport (the scroll view's own object unless another
/// viewport is set; give the viewport a RectMask to clip). The content never leaves the viewport:
/// along a scrolling axis it is kept covering the viewport, or inside it when smaller.
///
/// The normalized position is 0..1 per axis: x 0 shows the content's left edge, 1 its right edge;
/// y 0 shows the content's bottom, 1 its top.
class ScrollView : public Component, public PointerHandler
{
public:
    /// Raised with the normalized position whenever the content moves (once per move).
    Event<Vector2> onValueChanged;

    SceneObject* Content() const { return m_content.Get(); }
    void SetContent(SceneObject* content) { m_content = content; }
    /// The object the content is seen through: the one set, else the scroll view's own object.
    SceneObject* Viewport() const;
    void SetViewport(SceneObject* viewport) { m_viewport = viewport; }
    /// Which axes scroll.
    bool Horizontal() const { return m_horizontal; }
    void SetHorizontal(bool on) { m_horizontal = on; }
    bool Vertical() const { return m_vertical; }
    void SetVertical(bool on) { m_vertical = on; }
    /// Scrollbars that show and set the position; their handles' sizes show the visible share of
    /// the content. Null detaches a bar.
    Scrollbar* HorizontalScrollbar() const;
    void SetHorizontalScrollbar(Scrollbar* bar);
    Scrollbar* VerticalScrollbar() const;
    void SetVerticalScrollbar(Scrollbar* bar);
    /// Canvas units moved per line of Scroll.
    float ScrollSensitivity() const { return m_scrollSensitivity; }
    void SetScrollSensitivity(float units) { m_scrollSensitivity = units; }

    /// The normalized position (see above); 0 on an axis where the content does not exceed the
    /// viewport, or without content.
    Vector2 NormalizedPosition() const;
    /// Moves the content to a normalized position (each axis clamped to 0..1); only scrolling
    /// axes where the content exceeds the viewport move.
    void SetNormalizedPosition(Vector2 position);
    float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float x);
    float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
    void SetVerticalNormalizedPosition(float y);
    /// Scrolls by wheel lines (positive y moves towards the top, as a wheel turned away).
    void Scroll(Vector2 lines);

    bool ReceivesDrag() const override { return true; }
    void OnDrag(const PointerData& data) override;
    bool ReceivesScroll() const override { return true; }
    /// The wheel scrolls the content (see Scroll).
    void OnScroll(const PointerData& data) override { Scroll(data.scrollDelta); }

protected:
    /// Keeps the bars in step with content that layout resized during the frame.
    void OnAfterFrame() override;

private:
    void AttachBar(int axis, Scrollbar* bar);
    /// Writes the position and the visible share into the bars, without notifying.
    void UpdateBars();
    /// Moves the content by `delta` (viewport units) on the scrolling axes, kept in bounds.
    void MoveContent(Vector2 delta);
    /// Moves the content to a normalized position on the chosen axes, in one move.
    void SetAxes(Vector2 normalized, bool horizontal, bool vertical);

    Ref<SceneObject> m_content;
    Ref<SceneObject> m_viewport;
    bool m_horizontal = true;
    bool m_vertical = true;
    float m_scrollSensitivity = 20.0f;
    Ref<Scrollbar> m_bars[2];
    ListenerId m_barListeners[2] = {0, 0};
};

} // namespace engine::ui
