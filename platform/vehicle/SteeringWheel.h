#pragma once

#include "platform/engine/Component.h"

namespace engine::vehicle
{

/// The on-screen steering wheel: the player turns it by dragging, and it springs back to the
/// centre when let go. Its value is the wheel's angle over its maximum, clamped to -1..1.
class SteeringWheel : public Component
{
public:
    /// Angle in degrees at which the value reaches 1 (> 0; 180 by default).
    float MaximumAngle() const { return m_maximumAngle; }
    void SetMaximumAngle(float degrees);
    /// Degrees per second the wheel turns back to the centre once released (> 0).
    float ReturnSpeed() const { return m_returnSpeed; }
    void SetReturnSpeed(float degreesPerSecond);

    /// The player took hold of the wheel.
    void Press() { m_held = true; }
    /// The player turned the held wheel to `degrees` (positive to the right).
    void SetAngle(float degrees);
    /// The player let go; the wheel returns to the centre.
    void Release() { m_held = false; }
    /// Whether the player holds the wheel.
    bool IsHeld() const { return m_held; }

    /// The wheel's angle in degrees, limited to the maximum either way.
    float Angle() const { return m_angle; }
    /// The steering value: angle over the maximum, clamped to -1..1.
    float ClampedValue() const;

protected:
    void OnFrame() override;

private:
    float m_maximumAngle = 180.0f;
    float m_returnSpeed = 400.0f;
    float m_angle = 0.0f;
    bool m_held = false;
};

} // namespace engine::vehicle
