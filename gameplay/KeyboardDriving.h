#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

class VehicleInputManager;

/// Drives the truck from a desktop keyboard through the same handlers the on-screen controls
/// call: Up or W holds the throttle, Down or S the brake, Left/A and Right/D steer (both at once,
/// or neither, steer straight). While the on-screen steering wheel is shown it overrides the
/// steering buttons' value every physics step, so the steering keys turn that wheel to full lock
/// instead and let it spring back when released. The keys act only while the driving screen is
/// what the player sees (the in-game menu on top, or no menus at all); behind the pause, level end
/// or fuel menus they count as released. Placed on the in-game screen beside its
/// VehicleInputManager.
class KeyboardDriving : public engine::Component
{
public:
    /// The controls the keys act on; taken from the same object when left empty.
    engine::Ref<VehicleInputManager> controls;

protected:
    void OnFirstActive() override;
    void OnFrame() override;
    /// Lets go of every control the keys hold, so a hidden screen leaves no pedal pressed.
    void OnDisabled() override;

private:
    void SetThrottle(bool held);
    void SetBrake(bool held);
    /// -1 left, 0 straight, 1 right.
    void SetSteering(int direction);

    bool m_throttle = false;
    bool m_brake = false;
    int m_steering = 0;
    bool m_turningWheel = false; ///< the keys hold the on-screen wheel
};
