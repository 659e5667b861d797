#pragma once

#include "platform/engine/Handle.h"
#include "platform/ui/RangeControl.h"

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
class Slider : public RangeControl
{
public:
    Slider() : RangeControl(SliderDirection::LeftToRight) {}

    float MinValue() const { return m_minValue; }
    /// Changing a bound re-clamps the value, notifying when it moves.
    void SetMinValue(float value);
    float MaxValue() const { return m_maxValue; }
    void SetMaxValue(float value);
    /// Whether the value is rounded to whole numbers.
    bool WholeNumbers() const { return m_wholeNumbers; }
    /// Turning it on rounds the value, notifying when it moves.
    void SetWholeNumbers(bool on);

    /// The value as a fraction of the range, 0..1 (0 for an empty range).
    float NormalizedValue() const;
    void SetNormalizedValue(float fraction);

    /// The object whose anchors stretch from the start to the value (may be empty).
    SceneObject* FillRect() const { return m_fillRect.Get(); }
    void SetFillRect(SceneObject* fill);
    // The handle's anchors sit at the value. The pointer maps onto the handle's parent's rectangle,
    // else the fill's parent's, else the slider's own rectangle.

protected:
    float Bounded(float value) const override;
    void UpdateVisuals() override;
    void PointerAt(Vector2 screenPoint, bool pressed) override;
    void RefuseValue() override;
    const SceneObject& Track() const override;

private:
    float m_minValue = 0.0f;
    float m_maxValue = 1.0f;
    bool m_wholeNumbers = false;
    Ref<SceneObject> m_fillRect;
};

} // namespace engine::ui
