#pragma once

#include "platform/engine/Handle.h"
#include "platform/ui/Event.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/SliderDirection.h"

namespace engine
{
class SceneObject;
}

namespace engine::ui
{

/// A bar with a handle that shows and sets a position 0..1, typically of a scroll view. The
/// handle covers `size` of the bar (the visible part of the content) and is dragged along it.
class Scrollbar : public Selectable
{
public:
    /// Raised with the new value whenever it changes, except through SetValueWithoutNotify.
    Event<float> onValueChanged;

    /// Position 0..1: 0 at the start of the direction (left, or bottom), 1 at its end.
    float Value() const { return m_value; }
    /// Sets the value (clamped to 0..1); raises onValueChanged when it changed. Not-a-number is ignored.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    /// The handle's share of the bar, 0..1.
    float Size() const { return m_size; }
    void SetSize(float size);
    /// Uses the slider's directions; a vertical bar runs bottom to top by default.
    SliderDirection Direction() const { return m_direction; }
    void SetDirection(SliderDirection direction);
    /// The handle object, whose anchors span its part of its parent (the sliding area).
    SceneObject* HandleRect() const { return m_handleRect.Get(); }
    void SetHandleRect(SceneObject* handle);

    bool ReceivesDrag() const override { return true; }
    bool UsesDragThreshold() const override { return false; }
    void OnPointerDown(const PointerData& data) override;
    void OnDrag(const PointerData& data) override;

private:
    void Set(float value, bool notify);
    void UpdateVisuals();
    /// Where `screenPoint` lies along the bar, 0..1 in the bar's direction (not clamped).
    float PointerFraction(Vector2 screenPoint) const;
    /// Sets the value that puts the handle's start at `start` (fraction of the bar, in direction).
    void MoveHandleStartTo(float start);

    float m_value = 0.0f;
    float m_size = 0.2f;
    SliderDirection m_direction = SliderDirection::BottomToTop;
    Ref<SceneObject> m_handleRect;
    float m_grabOffset = 0.0f; ///< where the handle was grabbed, fraction of the bar from its start
};

} // namespace engine::ui
