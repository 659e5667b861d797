#pragma once

#include "platform/engine/Handle.h"
#include "platform/ui/Event.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/ToggleGroup.h"

namespace engine::ui
{

/// An on/off switch. Its checkmark graphic is shown (render alpha 1) while it is on and hidden
/// (render alpha 0) while it is off. In a group, at most one toggle is on.
class Toggle : public Selectable
{
public:
    /// Raised with the new state whenever it changes, except through SetIsOnWithoutNotify.
    Event<bool> onValueChanged;

    bool IsOn() const { return m_isOn; }
    /// Sets the state and raises onValueChanged when it changed. In a group that does not allow
    /// switching off, the last toggle that is on stays on.
    void SetIsOn(bool on);
    /// As SetIsOn, without raising onValueChanged.
    void SetIsOnWithoutNotify(bool on);

    Graphic* Checkmark() const { return m_checkmark.Get(); }
    void SetCheckmark(Graphic* checkmark);
    ToggleGroup* Group() const { return m_group.Get(); }
    /// Joins a group (null leaves it); a toggle that is on switches the group's others off.
    void SetGroup(ToggleGroup* group);

    /// A primary click flips the state.
    void OnPointerClick(const PointerData& data) override;

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void UpdateCheckmark();

    bool m_isOn = false;
    Ref<Graphic> m_checkmark;
    Ref<ToggleGroup> m_group;
};

} // namespace engine::ui
