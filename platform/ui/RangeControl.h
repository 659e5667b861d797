#pragma once

#include "platform/engine/Handle.h"
#include "platform/ui/Event.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/SliderDirection.h"

#include <optional>

namespace engine
{
class SceneObject;
}

namespace engine::ui
{

/// What sliders and scrollbars share: a value shown by a handle along a direction, set from code
/// or by pressing and dragging the pointer along the control's track. A derived control says how a
/// value is bounded, how it is shown, and what a press and a drag do.
class RangeControl : public Selectable
{
public:
    /// Raised with the new value whenever the value changes, except through SetValueWithoutNotify.
    Event<float> onValueChanged;

    float Value() const { return m_value; }
    /// Sets the value (bounded by the control); raises onValueChanged when it changed. A value that
    /// is not a finite number is refused.
    void SetValue(float value) { Set(value, true); }
    /// As SetValue, without raising onValueChanged (for code mirroring the world into the widget).
    void SetValueWithoutNotify(float value) { Set(value, false); }

    /// Which way the value grows on screen.
    SliderDirection Direction() const { return m_direction; }
    void SetDirection(SliderDirection direction);
    /// The handle object, whose anchors the control sets to show the value (may be empty).
    SceneObject* HandleRect() const { return m_handleRect.Get(); }
    void SetHandleRect(SceneObject* handle);

    bool ReceivesDrag() const override { return true; }
    bool UsesDragThreshold() const override { return false; }
    void OnPointerDown(const PointerData& data) override;
    void OnDrag(const PointerData& data) override;

protected:
    explicit RangeControl(SliderDirection direction) : m_direction(direction) {}

    /// Sets the bounded value, shows it, and notifies when asked and it changed.
    void Set(float value, bool notify);
    /// The value as the control keeps it: clamped, rounded...
    virtual float Bounded(float value) const = 0;
    /// Moves the handle (and fill) to show the value.
    virtual void UpdateVisuals() = 0;
    /// The primary pointer pressed (`pressed`) or dragged at a screen point of an operable control.
    virtual void PointerAt(Vector2 screenPoint, bool pressed) = 0;
    /// Called when a value that is not a number is refused.
    virtual void RefuseValue() {}
    /// The object whose rectangle the pointer moves along: the handle's parent, else the control.
    virtual const SceneObject& Track() const;
    /// Where a screen point lies along the track, 0..1 in the direction (not clamped); empty when
    /// the track has no length that way.
    std::optional<float> FractionAlongTrack(Vector2 screenPoint) const;

private:
    float m_value = 0.0f;
    SliderDirection m_direction;
    Ref<SceneObject> m_handleRect;
};

} // namespace engine::ui
