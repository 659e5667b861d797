#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

namespace engine::vehicle
{
class SteeringWheel;
class VehicleController;
class VehicleInputHandler;
} // namespace engine::vehicle

/// The in-game screen's driving controls: the throttle, brake and steering buttons' press and
/// release handlers write into the truck's input handler, and every physics step the truck takes
/// the game's input (automatic input off) with the on-screen steering wheel's value as steering
/// while that wheel is shown. The truck is the object tagged "Vehicle", looked up once at first
/// activation; without one every handler does nothing.
class VehicleInputManager : public engine::Component
{
public:
    /// The on-screen steering wheel; set in the in-game template.
    engine::Ref<engine::vehicle::SteeringWheel> steeringWheel;

    /// Throttle button pressed: throttle 1.
    void OnThrottleInputPressed();
    /// Throttle button released: throttle 0.
    void OnThrottleInputReleased();
    /// Brake button pressed: brakes 1.
    void OnBrakeInputPressed();
    /// Brake button released: brakes 0.
    void OnBrakeInputReleased();
    /// Left button: steering -1 (full left).
    void SteerLeft();
    /// Right button: steering 1 (full right).
    void SteerRight();
    /// Steering buttons released: steering 0.
    void DefaultSteer();
    /// Steering -1..1 between the buttons' full locks, for controls that turn gradually (the
    /// keyboard eases in and out with it while the buttons are the control type).
    void SetSteeringInput(float value) { SetSteering(value); }

protected:
    void OnFirstActive() override;
    void OnPhysicsStep() override;

private:
    engine::vehicle::VehicleInputHandler* Input() const;
    void SetThrottle(float value);
    void SetBrakes(float value);
    void SetSteering(float value);

    engine::Ref<engine::vehicle::VehicleController> _vehicleController;
};
