#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/math/Vector2.h"
#include "platform/ui/PointerHandler.h"

namespace engine::vehicle
{
class SteeringWheel;
}

namespace content
{

/// Lets a finger turn the on-screen steering wheel on the same object: the wheel turns by the
/// angle the finger sweeps around the wheel's centre, clockwise to the right, and springs back
/// once the finger lets go. The object's picture turns with the wheel, whoever turns it (a finger,
/// the keyboard, a scenario).
class SteeringWheelTouch : public engine::Component, public engine::ui::PointerHandler
{
public:
    bool ReceivesPress() const override { return true; }
    bool ReceivesDrag() const override { return true; }
    bool UsesDragThreshold() const override { return false; }
    void OnPointerDown(const engine::ui::PointerData& data) override;
    void OnDrag(const engine::ui::PointerData& data) override;
    void OnPointerUp(const engine::ui::PointerData& data) override;

protected:
    /// Runs after every control has set the wheel's angle for this frame.
    void OnAfterFrame() override;

private:
    engine::vehicle::SteeringWheel* Wheel() const;
    /// Degrees of the pointer around the wheel's centre, counter-clockwise on screen.
    float PointerAngle(engine::Vector2 screenPoint) const;

    float m_lastPointerAngle = 0.0f; ///< where the finger was at the last drag event
};

} // namespace content
