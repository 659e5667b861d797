#pragma once

#include "platform/ui/RangeControl.h"

namespace engine
{
class SceneObject;
}

namespace engine::ui
{

/// A bar with a handle that shows and sets a position 0..1, typically of a scroll view. The
/// handle covers `size` of the bar (the visible part of the content) and is dragged along it.
class Scrollbar : public RangeControl
{
public:
    /// A vertical bar running bottom to top; its value is the position 0..1, 0 at the start of the
    /// direction (left, or bottom), 1 at its end. Not-a-number values are ignored.
    Scrollbar() : RangeControl(SliderDirection::BottomToTop) {}

    /// The handle's share of the bar, 0..1.
    float Size() const { return m_size; }
    void SetSize(float size);
    // The handle's anchors span its part of its parent (the sliding area).

protected:
    float Bounded(float value) const override;
    void UpdateVisuals() override;
    void PointerAt(Vector2 screenPoint, bool pressed) override;

private:
    /// Sets the value that puts the handle's start at `start` (fraction of the bar, in direction).
    void MoveHandleStartTo(float start);

    float m_size = 0.2f;
    float m_grabOffset = 0.0f; ///< where the handle was grabbed, fraction of the bar from its start
};

} // namespace engine::ui
