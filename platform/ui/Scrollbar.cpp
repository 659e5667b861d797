#include "platform/ui/Scrollbar.h"

#include "platform/engine/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace engine::ui
{

float Scrollbar::Bounded(float value) const
{
    return std::clamp(value, 0.0f, 1.0f);
}

void Scrollbar::SetSize(float size)
{
    if (!std::isfinite(size))
        return;
    m_size = std::clamp(size, 0.0f, 1.0f);
    UpdateVisuals();
}

void Scrollbar::UpdateVisuals()
{
    SceneObject* handle = HandleRect();
    if (!handle)
        return;
    const float travel = 1.0f - m_size;
    // In screen terms a reversed bar's handle starts from the far end.
    const float start = IsReversed(Direction()) ? 1.0f - m_size - Value() * travel : Value() * travel;
    SetAnchorSpan(handle->Node().MakeRect(), Direction(), start, start + m_size);
}

void Scrollbar::MoveHandleStartTo(float start)
{
    const float travel = 1.0f - m_size;
    if (travel > 0.0f)
        SetValue(start / travel);
}

void Scrollbar::PointerAt(Vector2 screenPoint, bool pressed)
{
    const float at = FractionAlongTrack(screenPoint).value_or(0.0f);
    if (pressed)
    {
        // A press on the handle keeps its grip; a press beside it brings the handle's centre there.
        const float handleStart = Value() * (1.0f - m_size);
        if (at >= handleStart && at <= handleStart + m_size)
        {
            m_grabOffset = at - handleStart;
            return;
        }
        m_grabOffset = m_size * 0.5f;
    }
    MoveHandleStartTo(at - m_grabOffset);
}

} // namespace engine::ui
