/*
 * Keeps the list of member toggles and enforces that one being on turns the rest off. Toggle::Set
 * asks MaySwitchOff before going off and calls ToggleSwitchedOn after going on, which in turn
 * calls Set on the others. The m_forcingOff flag lets those nested calls through.
 */
#include "platform/ui/ToggleGroup.h"

#include "platform/ui/Toggle.h"

#include <algorithm>

namespace engine::ui
{

std::vector<Toggle*> ToggleGroup::Toggles() const
{
    std::vector<Toggle*> live;
    for (const Ref<Toggle>& t : m_toggles)
        if (Toggle* toggle = t.Get(); toggle && toggle->Group() == this)
            live.push_back(toggle);
    return live;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const
{
    std::vector<Toggle*> on = Toggles();
    std::erase_if(on, [](const Toggle* t) { return !t->IsOn(); });
    return on;
}

void ToggleGroup::SetAllTogglesOff(bool notify)
{
    // Restoring the earlier value rather than false keeps an outer forced switch-off in force when
    // a listener causes a nested one.
    const bool wasForcing = m_forcingOff;
    m_forcingOff = true;
    // Toggles() returns a separate vector, so listeners may join or leave the group during the
    // loop.
    for (Toggle* t : Toggles())
        t->Set(false, notify);
    m_forcingOff = wasForcing;
}

void ToggleGroup::Register(Toggle& toggle)
{
    if (std::find(m_toggles.begin(), m_toggles.end(), Ref<Toggle>(&toggle)) == m_toggles.end())
        m_toggles.emplace_back(&toggle);
}

void ToggleGroup::Unregister(Toggle& toggle)
{
    // Entries whose toggle is gone are dropped along the way.
    std::erase_if(m_toggles, [&](const Ref<Toggle>& t) { return !t || t.Get() == &toggle; });
}

void ToggleGroup::ToggleSwitchedOn(Toggle& toggle, bool notify)
{
    // Switching another toggle off is always allowed here: `toggle` stays on.
    const bool wasForcing = m_forcingOff;
    m_forcingOff = true;
    for (Toggle* other : Toggles())
        if (other != &toggle)
            other->Set(false, notify);
    m_forcingOff = wasForcing;
}

bool ToggleGroup::MaySwitchOff(const Toggle& toggle) const
{
    if (m_forcingOff || m_allowSwitchOff)
        return true;
    // The toggle asking is still on at this point and so is in the list; only a different one
    // counts.
    for (const Toggle* t : ActiveToggles())
        if (t != &toggle)
            return true;
    return false;
}

} // namespace engine::ui
