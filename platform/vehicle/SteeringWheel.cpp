/*
 * Holds the wheel's angle within plus or minus the maximum and reports it as a fraction of that
 * maximum. Each frame in which the wheel is not held moves the angle back towards 0.
 */
#include "platform/vehicle/SteeringWheel.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

#include <algorithm>
#include <cmath>

namespace engine::vehicle
{

void SteeringWheel::SetMaximumAngle(float degrees)
{
    // The negated comparison also rejects NaN. A positive maximum keeps the division in
    // ClampedValue and the clamp ranges valid.
    if (!(degrees > 0) || !std::isfinite(degrees))
    {
        Log::Warning(
            "Steering wheel: the maximum angle must be a positive number of degrees; it was not changed");
        return;
    }
    m_maximumAngle = degrees;
    // A smaller maximum pulls the present angle in: 150 degrees becomes 90 under a limit of 90.
    m_angle = std::clamp(m_angle, -m_maximumAngle, m_maximumAngle);
}

void SteeringWheel::SetReturnSpeed(float degreesPerSecond)
{
    if (!(degreesPerSecond > 0) || !std::isfinite(degreesPerSecond))
    {
        Log::Warning("Steering wheel: the return speed must be positive; it was not changed");
        return;
    }
    m_returnSpeed = degreesPerSecond;
}

void SteeringWheel::SetAngle(float degrees)
{
    if (!std::isfinite(degrees))
        return;
    m_angle = std::clamp(degrees, -m_maximumAngle, m_maximumAngle);
}

float SteeringWheel::ClampedValue() const
{
    return std::clamp(m_angle / m_maximumAngle, -1.0f, 1.0f);
}

void SteeringWheel::OnFrame()
{
    if (m_held || m_angle == 0.0f)
        return;
    // A control on the screen springs back in real time, paused game or not.
    const float step = m_returnSpeed * GetEngine().Time().realDeltaTime;
    // The last step lands exactly on 0 instead of swinging past it: with a step of 6.4, an angle
    // of 10 goes to 3.6 and then to 0.
    m_angle = std::abs(m_angle) <= step ? 0.0f : m_angle - std::copysign(step, m_angle);
}

} // namespace engine::vehicle
