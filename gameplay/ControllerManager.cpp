/*
 * Turns the stored control type into one visible steering control and the matching input mode,
 * hiding the other control first.
 */
#include "gameplay/ControllerManager.h"

#include "gameplay/SetShown.h"
#include "platform/engine/Engine.h"
#include "platform/vehicle/MobileInputProvider.h"

using engine::vehicle::SteeringInputType;

void ControllerManager::OnFirstActive()
{
    // The default of 0 gives the steering wheel when nothing has been stored yet.
    controlType = GetEngine().Settings().GetInt("ControlManager", 0);
    // Must be looked up before the branches, since SetSteeringInput works through this reference.
    _mobileVehicleInputProvider = Object().GetComponent<engine::vehicle::MobileInputProvider>();
    if (controlType == 0)
    {
        gameplay::SetShown(button, false);
        gameplay::SetShown(wheel, true);
        SetSteeringInput(static_cast<int>(SteeringInputType::SteeringWheel));
    }
    else if (controlType == 1)
    {
        gameplay::SetShown(wheel, false);
        gameplay::SetShown(button, true);
        SetSteeringInput(static_cast<int>(SteeringInputType::Buttons));
    }
}

void ControllerManager::SetSteeringInput(int type)
{
    // Without a provider on this object, the controls still switch but the input mode is not set.
    if (auto* provider = _mobileVehicleInputProvider.Get())
        provider->steeringInputType(static_cast<SteeringInputType>(type));
}
