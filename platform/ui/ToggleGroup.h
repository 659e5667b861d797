#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

#include <vector>

namespace engine::ui
{

class Toggle;

/// Keeps at most one of its toggles on: switching one on switches the others off (each notifying
/// as it changes). Unless switching off is allowed, the toggle that is on cannot be switched off.
class ToggleGroup : public Component
{
public:
    bool AllowSwitchOff() const { return m_allowSwitchOff; }
    void SetAllowSwitchOff(bool on) { m_allowSwitchOff = on; }

    /// The group's live toggles, in the order they joined.
    std::vector<Toggle*> Toggles() const;
    /// The group's toggles that are on.
    std::vector<Toggle*> ActiveToggles() const;
    bool AnyTogglesOn() const { return !ActiveToggles().empty(); }
    /// Switches every toggle off, notifying each that changes, even when switching off is not allowed.
    void SetAllTogglesOff(bool notify = true);

private:
    friend class Toggle;
    void Register(Toggle& toggle);
    void Unregister(Toggle& toggle);
    /// `toggle` was switched on: switch the others off.
    void ToggleSwitchedOn(Toggle& toggle, bool notify);
    /// Whether `toggle` may be switched off now.
    bool MaySwitchOff(const Toggle& toggle) const;

    bool m_allowSwitchOff = false;
    bool m_forcingOff = false; ///< inside SetAllTogglesOff: switching off is allowed
    std::vector<Ref<Toggle>> m_toggles;
};

} // namespace engine::ui
