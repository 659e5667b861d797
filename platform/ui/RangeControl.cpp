/*
 * Each new value passes through Set, which bounds it, shows it and then notifies. Presses and
 * drags of the primary pointer reach the derived control's PointerAt, which can measure them with
 * FractionAlongTrack.
 */
#include "platform/ui/RangeControl.h"

#include "platform/engine/SceneObject.h"
#include "platform/ui/Canvas.h"

#include <cmath>

namespace engine::ui
{

void RangeControl::SetDirection(SliderDirection direction)
{
    m_direction = direction;
    UpdateVisuals();
}

void RangeControl::SetHandleRect(SceneObject* handle)
{
    m_handleRect = handle;
    UpdateVisuals();
}

void RangeControl::Set(float value, bool notify)
{
    // Tested before Bounded: a NaN passes through a clamp and compares unequal to any stored
    // value, so it would notify every time.
    if (!std::isfinite(value))
    {
        RefuseValue();
        return;
    }
    const float bounded = Bounded(value);
    const bool changed = bounded != m_value;
    m_value = bounded;
    UpdateVisuals();
    // Listeners run last, so one that reads Value() finds the new value already stored and shown.
    if (changed && notify)
        onValueChanged.Invoke(m_value);
}

void RangeControl::OnPointerDown(const PointerData& data)
{
    Selectable::OnPointerDown(data);
    if (data.IsPrimary() && IsOperable())
        PointerAt(data.position, true);
}

void RangeControl::OnDrag(const PointerData& data)
{
    if (data.IsPrimary() && IsOperable())
        PointerAt(data.position, false);
}

const SceneObject& RangeControl::Track() const
{
    const SceneObject* handle = m_handleRect.Get();
    // A handle without a parent has no sliding area, so the control's own rectangle serves.
    return handle && handle->Parent() ? *handle->Parent() : Object();
}

std::optional<float> RangeControl::FractionAlongTrack(Vector2 screenPoint) const
{
    return FractionAlong(Canvas::ScreenRect(Track()), m_direction, screenPoint);
}

} // namespace engine::ui
