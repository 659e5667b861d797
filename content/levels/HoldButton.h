#pragma once

#include "platform/ui/Event.h"
#include "platform/ui/Selectable.h"

namespace content
{

/// An on-screen button that acts while it is held, like a pedal: `onPress` when a finger or the
/// mouse goes down on it, `onRelease` when that press ends (wherever the pointer is by then) or
/// when the button goes away mid-press, so a held pedal never sticks.
class HoldButton : public engine::ui::Selectable
{
public:
    /// Raised when a press on the button begins.
    engine::ui::Event<> onPress;
    /// Raised when that press ends.
    engine::ui::Event<> onRelease;

    /// A press by the player or a script: raises `onPress` when the button is operable and not
    /// held already; returns whether it did.
    bool Press();
    /// Ends the press: raises `onRelease` when the button was held; returns whether it was.
    bool Release();
    /// Whether a press is being held.
    bool IsHeld() const { return m_held; }

    void OnPointerDown(const engine::ui::PointerData& data) override;
    void OnPointerUp(const engine::ui::PointerData& data) override;

protected:
    void OnDisabled() override;

private:
    bool m_held = false;
};

} // namespace content
