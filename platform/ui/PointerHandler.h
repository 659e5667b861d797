#pragma once

#include "platform/engine/KeyCode.h"
#include "platform/engine/math/Vector2.h"

namespace engine::ui
{

/// One pointer event as the pointer router delivers it.
struct PointerData
{
    /// -1, -2, -3 for the left, right and middle mouse buttons; a finger's id (0 and up) for touches.
    int pointerId = -1;
    /// The mouse button behind the event; touches count as the left button.
    MouseButton button = MouseButton::Left;
    /// Where the pointer is, screen pixels, origin bottom-left.
    Vector2 position;
    /// Screen pixels moved since the previous drag event (zero for other events); the first drag
    /// event counts from the press.
    Vector2 delta;
    /// Where the press began, screen pixels.
    Vector2 pressPosition;
    /// Wheel lines turned, for scroll events (positive y: turned away from the player).
    Vector2 scrollDelta;

    /// True for the left mouse button and for touches: the button that operates widgets.
    bool IsPrimary() const { return button == MouseButton::Left; }
};

/// Mixed into a component that reacts to pointers. The router looks for it on the objects under
/// the pointer, from the hit object up to its canvas; an object's handlers are asked only while
/// their component is active and enabled.
///
/// A press (down, up, click) goes to the first object up the chain that has a handler which
/// accepts the pointer and receives presses; a drag to the first that receives drags; a wheel
/// turn to the first that receives scrolls. Enter and
/// exit reach every handler of every object the pointer enters or leaves.
class PointerHandler
{
public:
    virtual ~PointerHandler() = default;

    /// Whether the handler takes presses and drags now; a refusing handler lets them pass to the
    /// objects above it (a non-interactable button inside a scroll view lets the view scroll).
    virtual bool AcceptsPointer() const { return true; }
    /// Whether the handler wants down, up and click events.
    virtual bool ReceivesPress() const { return false; }
    /// Whether the handler wants drag events.
    virtual bool ReceivesDrag() const { return false; }
    /// Whether the handler wants mouse wheel events.
    virtual bool ReceivesScroll() const { return false; }
    /// Whether a drag starts only after the pointer moved the router's threshold; a slider
    /// follows the pointer from the press on.
    virtual bool UsesDragThreshold() const { return true; }

    /// The pointer came over this object or one of its children.
    virtual void OnPointerEnter(const PointerData& /*data*/) {}
    /// The pointer left this object and its children.
    virtual void OnPointerExit(const PointerData& /*data*/) {}
    /// A button went down (or a finger touched) over this object.
    virtual void OnPointerDown(const PointerData& /*data*/) {}
    /// The button that went down over this object was released, wherever the pointer is now.
    virtual void OnPointerUp(const PointerData& /*data*/) {}
    /// Press and release both happened over this object, and no other object took a drag.
    virtual void OnPointerClick(const PointerData& /*data*/) {}
    /// A drag that began over this object starts.
    virtual void OnBeginDrag(const PointerData& /*data*/) {}
    /// The dragging pointer moved; `data.delta` is the movement.
    virtual void OnDrag(const PointerData& /*data*/) {}
    /// The drag ended with the release of the button.
    virtual void OnEndDrag(const PointerData& /*data*/) {}
    /// The mouse wheel turned over this object; `data.scrollDelta` says how far.
    virtual void OnScroll(const PointerData& /*data*/) {}
};

} // namespace engine::ui
