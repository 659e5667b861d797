#include "platform/vehicle/VehicleInputHandler.h"

#include <algorithm>
#include <cmath>

namespace engine::vehicle
{
namespace
{

float Clean(float value, float low, float high)
{
    return std::isfinite(value) ? std::clamp(value, low, high) : 0.0f;
}

} // namespace

void VehicleInputHandler::SetThrottle(float value)
{
    m_throttle = Clean(value, 0.0f, 1.0f);
}

void VehicleInputHandler::SetBrakes(float value)
{
    m_brakes = Clean(value, 0.0f, 1.0f);
}

void VehicleInputHandler::SetSteering(float value)
{
    m_steering = Clean(value, -1.0f, 1.0f);
}

bool VehicleInputHandler::TakeTrailerAttachDetachRequest()
{
    const bool requested = m_trailerRequest;
    m_trailerRequest = false;
    return requested;
}

} // namespace engine::vehicle
