#include "platform/ui/Scrollbar.h"

#include "platform/engine/SceneObject.h"
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

namespace engine::ui
{

void Scrollbar::SetValue(float value)
{
    Set(value, true);
}

void Scrollbar::SetValueWithoutNotify(float value)
{
    Set(value, false);
}

void Scrollbar::Set(float value, bool notify)
{
    if (!std::isfinite(value))
        return;
    const float clamped = std::clamp(value, 0.0f, 1.0f);
    const bool changed = clamped != m_value;
    m_value = clamped;
    UpdateVisuals();
    if (changed && notify)
        onValueChanged.Invoke(m_value);
}

void Scrollbar::SetSize(float size)
{
    if (!std::isfinite(size))
        return;
    m_size = std::clamp(size, 0.0f, 1.0f);
    UpdateVisuals();
}

void Scrollbar::SetDirection(SliderDirection direction)
{
    m_direction = direction;
    UpdateVisuals();
}

void Scrollbar::SetHandleRect(SceneObject* handle)
{
    m_handleRect = handle;
    UpdateVisuals();
}

void Scrollbar::UpdateVisuals()
{
    SceneObject* handle = m_handleRect.Get();
    if (!handle)
        return;
    const float travel = 1.0f - m_size;
    // In screen terms a reversed bar's handle starts from the far end.
    const float start = IsReversed(m_direction) ? 1.0f - m_size - m_value * travel : m_value * travel;
    SetAnchorSpan(handle->Node().MakeRect(), m_direction, start, start + m_size);
}

float Scrollbar::PointerFraction(Vector2 screenPoint) const
{
    const SceneObject* handle = m_handleRect.Get();
    const SceneObject* area = handle && handle->Parent() ? handle->Parent() : &Object();
    return FractionAlong(Canvas::ScreenRect(*area), m_direction, screenPoint).value_or(0.0f);
}

void Scrollbar::MoveHandleStartTo(float start)
{
    const float travel = 1.0f - m_size;
    if (travel > 0.0f)
        SetValue(start / travel);
}

void Scrollbar::OnPointerDown(const PointerData& data)
{
    Selectable::OnPointerDown(data);
    if (!data.IsPrimary() || !IsOperable())
        return;
    // A press on the handle keeps its grip; a press beside it brings the handle's centre there.
    const float at = PointerFraction(data.position);
    const float handleStart = m_value * (1.0f - m_size);
    if (at >= handleStart && at <= handleStart + m_size)
    {
        m_grabOffset = at - handleStart;
        return;
    }
    m_grabOffset = m_size * 0.5f;
    MoveHandleStartTo(at - m_grabOffset);
}

void Scrollbar::OnDrag(const PointerData& data)
{
    if (data.IsPrimary() && IsOperable())
        MoveHandleStartTo(PointerFraction(data.position) - m_grabOffset);
}

} // namespace engine::ui
