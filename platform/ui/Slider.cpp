#include "platform/ui/Slider.h"

#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine::ui
{

void Slider::SetMinValue(float value)
{
    if (!std::isfinite(value))
        return;
    m_minValue = value;
    Set(m_value, true);
}

void Slider::SetMaxValue(float value)
{
    if (!std::isfinite(value))
        return;
    m_maxValue = value;
    Set(m_value, true);
}

void Slider::SetWholeNumbers(bool on)
{
    m_wholeNumbers = on;
    Set(m_value, true);
}

void Slider::SetValue(float value)
{
    Set(value, true);
}

void Slider::SetValueWithoutNotify(float value)
{
    Set(value, false);
}

float Slider::NormalizedValue() const
{
    if (m_maxValue == m_minValue)
        return 0.0f;
    return std::clamp((m_value - m_minValue) / (m_maxValue - m_minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float fraction)
{
    if (!std::isfinite(fraction))
        return;
    Set(m_minValue + (m_maxValue - m_minValue) * std::clamp(fraction, 0.0f, 1.0f), true);
}

void Slider::SetDirection(SliderDirection direction)
{
    m_direction = direction;
    UpdateVisuals();
}

void Slider::SetFillRect(SceneObject* fill)
{
    m_fillRect = fill;
    UpdateVisuals();
}

void Slider::SetHandleRect(SceneObject* handle)
{
    m_handleRect = handle;
    UpdateVisuals();
}

float Slider::Clamped(float value) const
{
    const float low = std::min(m_minValue, m_maxValue);
    const float high = std::max(m_minValue, m_maxValue);
    value = std::clamp(value, low, high);
    if (!m_wholeNumbers)
        return value;
    const float lowWhole = std::ceil(low);
    const float highWhole = std::floor(high);
    if (lowWhole > highWhole) // no whole number inside the range: stay inside it
        return low;
    return std::clamp(std::round(value), lowWhole, highWhole);
}

void Slider::Set(float value, bool notify)
{
    if (!std::isfinite(value))
    {
        Log::Warning("Slider '" + Object().Name() + "' refused a value that is not a number");
        return;
    }
    const float clamped = Clamped(value);
    const bool changed = clamped != m_value;
    m_value = clamped;
    UpdateVisuals();
    if (changed && notify)
        onValueChanged.Invoke(m_value);
}

void Slider::UpdateVisuals()
{
    float at = NormalizedValue();
    if (IsReversed(m_direction))
        at = 1.0f - at;
    if (SceneObject* fill = m_fillRect.Get())
    {
        // The fill runs from the direction's start, which is the far end of a reversed slider.
        const bool reversed = IsReversed(m_direction);
        SetAnchorSpan(fill->Node().MakeRect(), m_direction, reversed ? at : 0.0f, reversed ? 1.0f : at);
    }
    if (SceneObject* handle = m_handleRect.Get())
        SetAnchorSpan(handle->Node().MakeRect(), m_direction, at, at);
}

void Slider::SetFromPointer(Vector2 screenPoint)
{
    const SceneObject* area = &Object();
    if (SceneObject* handle = m_handleRect.Get(); handle && handle->Parent())
        area = handle->Parent();
    else if (SceneObject* fill = m_fillRect.Get(); fill && fill->Parent())
        area = fill->Parent();
    if (const std::optional<float> fraction =
            FractionAlong(Canvas::ScreenRect(*area), m_direction, screenPoint))
        SetNormalizedValue(std::clamp(*fraction, 0.0f, 1.0f));
}

void Slider::OnPointerDown(const PointerData& data)
{
    Selectable::OnPointerDown(data);
    if (data.IsPrimary() && IsOperable())
        SetFromPointer(data.position);
}

void Slider::OnDrag(const PointerData& data)
{
    if (data.IsPrimary() && IsOperable())
        SetFromPointer(data.position);
}

} // namespace engine::ui
