/*
 * Reduces the button flags, the first touch or the wheel control's angle to one steering number
 * from -1 to 1, choosing the source by the input type on each call.
 */
#include "platform/vehicle/MobileInputProvider.h"

#include "platform/engine/Engine.h"
#include "platform/vehicle/SteeringWheel.h"

namespace engine::vehicle
{

void MobileInputProvider::SetSteeringWheel(SteeringWheel* wheel)
{
    m_wheel = wheel;
}

SteeringWheel* MobileInputProvider::GetSteeringWheel() const
{
    // The search runs only while the handle reads empty, and its result is kept for later calls.
    if (!m_wheel)
        m_wheel = GetEngine().FindComponent<SteeringWheel>();
    return m_wheel.Get();
}

float MobileInputProvider::Steering() const
{
    switch (m_steeringInputType)
    {
    case SteeringInputType::Accelerometer:
        return 0.0f; // no tilt sensor on this platform
    case SteeringInputType::SteeringWheel:
    {
        const SteeringWheel* wheel = GetSteeringWheel();
        return wheel ? wheel->ClampedValue() : 0.0f;
    }
    case SteeringInputType::Buttons:
        // Both buttons held cancel out: 1 - 1 = 0.
        return (m_rightButton ? 1.0f : 0.0f) - (m_leftButton ? 1.0f : 0.0f);
    case SteeringInputType::Screen:
    {
        const auto& touches = GetEngine().GetInput().Touches();
        if (touches.empty())
            return 0.0f;
        // A touch exactly on the middle steers right: at width 1920, x = 960 is not below 960.
        return touches.front().position.x < m_screenWidth * 0.5f ? -1.0f : 1.0f;
    }
    }
    return 0.0f;
}

} // namespace engine::vehicle
