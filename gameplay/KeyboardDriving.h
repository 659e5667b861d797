#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

class VehicleInputManager;

/// Drives the truck from a desktop keyboard through the same handlers the on-screen controls
/// call: Up or W holds the throttle, Down or S the brake, Left/A and Right/D steer (both at once,
/// or neither, steer straight). A key is not a finger: it cannot turn halfway, so the steering
/// eases towards full lock while a steering key is held (kSecondsToFullLock) and back to straight
/// when it is let go (kSecondsToCentre), in either control type. While the on-screen steering
/// wheel is shown it overrides the steering buttons' value every physics step, so the keys turn
/// that wheel; with the buttons they set the steering between the buttons' full locks. The keys act only while the driving screen is
/// what the player sees (the in-game menu on top, or no menus at all); behind the pause, level end
/// or fuel menus they count as released. Placed on the in-game screen beside its
/// VehicleInputManager.
class KeyboardDriving : public engine::Component
{
public:
    /// The controls the keys act on; taken from the same object when left empty.
    engine::Ref<VehicleInputManager> controls;

    /// Seconds a held steering key takes from straight ahead to full lock.
    static constexpr float kSecondsToFullLock = 0.6f;
    /// Seconds the steering takes from full lock back to straight once the keys are let go.
    static constexpr float kSecondsToCentre = 0.4f;

protected:
    void OnFirstActive() override;
    void OnFrame() override;
    /// Lets go of every control the keys hold, so a hidden screen leaves no pedal pressed.
    void OnDisabled() override;

private:
    void SetThrottle(bool held);
    void SetBrake(bool held);
    /// Moves the steering towards -1 (left), 0 (straight) or 1 (right) by one frame's worth.
    void EaseSteering(int direction, float dt);
    /// Hands the keys' steering to the wheel when it is shown, else to the truck directly.
    void ApplySteering();

    bool m_throttle = false;
    bool m_brake = false;
    float m_steering = 0.0f;     ///< -1..1, what the keys steer now
    bool m_turningWheel = false; ///< the keys hold the on-screen wheel
    bool m_steeredTruck = false; ///< the keys set the truck's steering without the wheel
};
