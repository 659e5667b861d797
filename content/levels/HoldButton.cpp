#include "content/levels/HoldButton.h"

namespace content
{

bool HoldButton::Press()
{
    if (m_held || !IsOperable())
        return false;
    m_held = true;
    onPress.Invoke();
    return true;
}

bool HoldButton::Release()
{
    if (!m_held)
        return false;
    m_held = false;
    onRelease.Invoke();
    return true;
}

void HoldButton::OnPointerDown(const engine::ui::PointerData& data)
{
    Selectable::OnPointerDown(data);
    if (data.IsPrimary())
        Press();
}

void HoldButton::OnPointerUp(const engine::ui::PointerData& data)
{
    Selectable::OnPointerUp(data);
    if (data.IsPrimary())
        Release();
}

void HoldButton::OnDisabled()
{
    Selectable::OnDisabled();
    // A pedal hidden under a menu while held would otherwise keep the truck going.
    Release();
}

} // namespace content
