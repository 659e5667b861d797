/*
 * Holds an on/off state and keeps its checkmark and its group in step with it. Both public setters
 * and clicks end in Set, where the group may refuse a switch-off.
 */
#include "platform/ui/Toggle.h"

#include "platform/ui/Graphic.h"
#include "platform/ui/ToggleGroup.h"

namespace engine::ui
{

void Toggle::SetIsOn(bool on)
{
    Set(on, true);
}

void Toggle::SetIsOnWithoutNotify(bool on)
{
    Set(on, false);
}

void Toggle::Set(bool on, bool notify)
{
    ToggleGroup* group = m_group.Get();
    if (!on && m_isOn && group && !group->MaySwitchOff(*this))
        return;
    const bool changed = on != m_isOn;
    m_isOn = on;
    UpdateCheckmark();
    // The others go off before this toggle's own event, so its listeners find the group already
    // settled.
    if (on && group)
        group->ToggleSwitchedOn(*this, notify);
    if (changed && notify)
        onValueChanged.Invoke(m_isOn);
}

void Toggle::SetCheckmark(Graphic* checkmark)
{
    m_checkmark = checkmark;
    UpdateCheckmark();
}

void Toggle::SetGroup(ToggleGroup* group)
{
    if (ToggleGroup* old = m_group.Get(); old && old != group)
        old->Unregister(*this);
    // The group must be stored before the calls below, because ToggleGroup::Toggles skips toggles
    // whose Group() is a different one.
    m_group = group;
    if (!group)
        return;
    group->Register(*this);
    if (m_isOn)
        group->ToggleSwitchedOn(*this, true);
}

void Toggle::OnPointerClick(const PointerData& data)
{
    if (data.IsPrimary() && IsOperable())
        SetIsOn(!m_isOn);
}

void Toggle::UpdateCheckmark()
{
    if (Graphic* mark = m_checkmark.Get())
        mark->SetRenderAlpha(m_isOn ? 1.0f : 0.0f);
}

} // namespace engine::ui
