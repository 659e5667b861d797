#pragma once

#include "platform/engine/Component.h"

namespace engine::vehicle
{

/// The truck's driving inputs: throttle 0..1, brakes 0..1, steering -1 (full left) .. 1 (full
/// right) and a one-shot trailer attach-or-detach request. With automatic input on (the default)
/// the vehicle controller fills the inputs from the package's input providers every physics step;
/// with it off, the values the game sets are kept as they are.
class VehicleInputHandler : public Component
{
public:
    /// Throttle 0..1.
    float Throttle() const { return m_throttle; }
    /// Sets the throttle; clamped to 0..1, non-finite values read 0.
    void SetThrottle(float value);
    /// Brakes 0..1.
    float Brakes() const { return m_brakes; }
    /// Sets the brakes; clamped to 0..1, non-finite values read 0.
    void SetBrakes(float value);
    /// Steering -1..1.
    float Steering() const { return m_steering; }
    /// Sets the steering; clamped to -1..1, non-finite values read 0.
    void SetSteering(float value);

    /// Asks for the trailer to be coupled (or let go when one is coupled) once, at the next step.
    void RequestTrailerAttachDetach() { m_trailerRequest = true; }
    /// Whether a request waits.
    bool TrailerAttachDetachRequested() const { return m_trailerRequest; }
    /// Takes the waiting request (the controller does this); true when there was one.
    bool TakeTrailerAttachDetachRequest();

    /// True: the inputs come from the package's input providers; false: the game sets them.
    bool AutoInput() const { return m_autoInput; }
    void SetAutoInput(bool automatic) { m_autoInput = automatic; }

private:
    float m_throttle = 0.0f;
    float m_brakes = 0.0f;
    float m_steering = 0.0f;
    bool m_trailerRequest = false;
    bool m_autoInput = true;
};

} // namespace engine::vehicle
