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

/// A value between a minimum and a maximum, shown by a fill and a handle and dragged with the
/// pointer. Every way of setting the value clamps it into the bounds (whichever of the two is
/// smaller counts as the lower one) and rounds it when whole numbers are on (to the lower bound
/// when no whole number lies inside the range).
class Slider : public Selectable
{
public:
    /// Raised with the new value whenever the value changes, except through SetValueWithoutNotify.
    Event<float> onValueChanged;

    float MinValue() const { return m_minValue; }
    /// Changing a bound re-clamps the value, notifying when it moves.
    void SetMinValue(float value);
    float MaxValue() const { return m_maxValue; }
    void SetMaxValue(float value);
    /// Whether the value is rounded to whole numbers.
    bool WholeNumbers() const { return m_wholeNumbers; }
    /// Turning it on rounds the value, notifying when it moves.
    void SetWholeNumbers(bool on);

    float Value() const { return m_value; }
    /// Sets the value (clamped, rounded); raises onValueChanged when it changed. A value that is not
    /// a finite number is refused with a warning.
    void SetValue(float value);
    /// As SetValue, without raising onValueChanged (for code mirroring the world into the widget).
    void SetValueWithoutNotify(float value);
    /// The value as a fraction of the range, 0..1 (0 for an empty range).
    float NormalizedValue() const;
    void SetNormalizedValue(float fraction);

    SliderDirection Direction() const { return m_direction; }
    void SetDirection(SliderDirection direction);
    /// The object whose anchors stretch from the start to the value (may be empty).
    SceneObject* FillRect() const { return m_fillRect.Get(); }
    void SetFillRect(SceneObject* fill);
    /// The object whose anchors sit at the value (may be empty). The pointer maps onto its
    /// parent's rectangle, else the fill's parent's, else the slider's own rectangle.
    SceneObject* HandleRect() const { return m_handleRect.Get(); }
    void SetHandleRect(SceneObject* handle);

    bool ReceivesDrag() const override { return true; }
    bool UsesDragThreshold() const override { return false; }
    void OnPointerDown(const PointerData& data) override;
    void OnDrag(const PointerData& data) override;

private:
    void Set(float value, bool notify);
    float Clamped(float value) const;
    void SetFromPointer(Vector2 screenPoint);
    void UpdateVisuals();

    float m_minValue = 0.0f;
    float m_maxValue = 1.0f;
    bool m_wholeNumbers = false;
    float m_value = 0.0f;
    SliderDirection m_direction = SliderDirection::LeftToRight;
    Ref<SceneObject> m_fillRect;
    Ref<SceneObject> m_handleRect;
};

} // namespace engine::ui
