/*
 * Keeps a value between two bounds and shows it through the anchors of a fill and a handle.
 * Pointer input becomes a fraction of the track, then a value, and goes through SetValue like
 * every other change made here. Bounded holds the clamping and rounding rules, and UpdateVisuals
 * turns the value back into a fraction for the anchors. Changing a bound or the rounding mode sets
 * the current value again, so that it meets the new rules.
 */
#include "platform/ui/Slider.h"

#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine::ui
{

void Slider::SetMinValue(float value)
{
    // A NaN or infinite bound would spoil every later clamp and fraction, so the old bound stays.
    if (!std::isfinite(value))
        return;
    m_minValue = value;
    SetValue(Value());
}

void Slider::SetMaxValue(float value)
{
    if (!std::isfinite(value))
        return;
    m_maxValue = value;
    SetValue(Value());
}

void Slider::SetWholeNumbers(bool on)
{
    m_wholeNumbers = on;
    SetValue(Value());
}

float Slider::NormalizedValue() const
{
    // Equal bounds would divide by zero below. Swapped bounds work, because both differences
    // change sign: with minimum 10, maximum 0 and value 4 the result is -6 / -10 = 0.6.
    if (m_maxValue == m_minValue)
        return 0.0f;
    return std::clamp((Value() - m_minValue) / (m_maxValue - m_minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float fraction)
{
    if (!std::isfinite(fraction))
        return;
    SetValue(m_minValue + (m_maxValue - m_minValue) * std::clamp(fraction, 0.0f, 1.0f));
}

void Slider::SetFillRect(SceneObject* fill)
{
    m_fillRect = fill;
    UpdateVisuals();
}

float Slider::Bounded(float value) const
{
    // std::clamp needs its low end first, and the two bounds may be set in either order.
    const float low = std::min(m_minValue, m_maxValue);
    const float high = std::max(m_minValue, m_maxValue);
    value = std::clamp(value, low, high);
    if (!m_wholeNumbers)
        return value;
    const float lowWhole = std::ceil(low);
    const float highWhole = std::floor(high);
    // For example, 0.2 to 0.8 gives 1 as the lowest whole number and 0 as the highest.
    if (lowWhole > highWhole) // no whole number inside the range: stay inside it
        return low;
    // Rounding can step outside the range, so it is clamped again: in 0 to 2.6 the value 2.6
    // rounds to 3 and comes back to 2.
    return std::clamp(std::round(value), lowWhole, highWhole);
}

void Slider::RefuseValue()
{
    Log::Warning("Slider '" + Object().Name() + "' refused a value that is not a number");
}

void Slider::UpdateVisuals()
{
    const SliderDirection direction = Direction();
    float at = NormalizedValue();
    if (IsReversed(direction))
        at = 1.0f - at;
    if (SceneObject* fill = m_fillRect.Get())
    {
        // The fill runs from the direction's start, which is the far end of a reversed slider.
        const bool reversed = IsReversed(direction);
        // At 0.3 of the range a reversed slider has `at` = 0.7, so its fill spans 0.7 to 1.
        SetAnchorSpan(fill->Node().MakeRect(), direction, reversed ? at : 0.0f, reversed ? 1.0f : at);
    }
    if (SceneObject* handle = HandleRect())
        SetAnchorSpan(handle->Node().MakeRect(), direction, at, at);
}

const SceneObject& Slider::Track() const
{
    if (SceneObject* handle = HandleRect(); handle && handle->Parent())
        return *handle->Parent();
    if (SceneObject* fill = m_fillRect.Get(); fill && fill->Parent())
        return *fill->Parent();
    return Object();
}

void Slider::PointerAt(Vector2 screenPoint, bool /*pressed*/)
{
    // A press and a drag alike put the value where the pointer is.
    if (const std::optional<float> fraction = FractionAlongTrack(screenPoint))
        SetNormalizedValue(std::clamp(*fraction, 0.0f, 1.0f));
}

} // namespace engine::ui
