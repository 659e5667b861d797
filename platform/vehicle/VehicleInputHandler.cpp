/*
 * Keeps the driving inputs within their ranges and hands out a trailer request once.
 */
#include "platform/vehicle/VehicleInputHandler.h"

#include "platform/vehicle/InputValue.h"

namespace engine::vehicle
{

void VehicleInputHandler::SetThrottle(float value)
{
    m_throttle = CleanInput(value, 0.0f, 1.0f);
}

void VehicleInputHandler::SetBrakes(float value)
{
    m_brakes = CleanInput(value, 0.0f, 1.0f);
}

void VehicleInputHandler::SetSteering(float value)
{
    m_steering = CleanInput(value, -1.0f, 1.0f);
}

bool VehicleInputHandler::TakeTrailerAttachDetachRequest()
{
    // Read before the flag is cleared; two requests made before one step therefore count as one
    // toggle.
    const bool requested = m_trailerRequest;
    m_trailerRequest = false;
    return requested;
}

} // namespace engine::vehicle
