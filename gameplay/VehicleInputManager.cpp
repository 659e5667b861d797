#include "gameplay/VehicleInputManager.h"

#include "platform/engine/Engine.h"
#include "platform/vehicle/SteeringWheel.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleInputHandler.h"

void VehicleInputManager::OnFirstActive()
{
    if (engine::SceneObject* truck = GetEngine().FindWithTag("Vehicle"))
        _vehicleController = truck->GetComponent<engine::vehicle::VehicleController>();
}

void VehicleInputManager::OnPhysicsStep()
{
    engine::vehicle::VehicleInputHandler* input = Input();
    if (!input)
        return;
    input->SetAutoInput(false);
    // While the wheel is shown it steers, overriding the steering buttons every step. With the
    // buttons chosen instead the wheel is hidden (and stands at 0), and the buttons' steering
    // must stand, or that control type could not steer at all.
    engine::vehicle::SteeringWheel* wheel = steeringWheel.Get();
    if (wheel && wheel->Object().ActiveInHierarchy())
        input->SetSteering(wheel->ClampedValue());
}

void VehicleInputManager::OnThrottleInputPressed()
{
    SetThrottle(1.0f);
}
void VehicleInputManager::OnThrottleInputReleased()
{
    SetThrottle(0.0f);
}
void VehicleInputManager::OnBrakeInputPressed()
{
    SetBrakes(1.0f);
}
void VehicleInputManager::OnBrakeInputReleased()
{
    SetBrakes(0.0f);
}
void VehicleInputManager::SteerLeft()
{
    SetSteering(-1.0f);
}
void VehicleInputManager::SteerRight()
{
    SetSteering(1.0f);
}
void VehicleInputManager::DefaultSteer()
{
    SetSteering(0.0f);
}

engine::vehicle::VehicleInputHandler* VehicleInputManager::Input() const
{
    engine::vehicle::VehicleController* truck = _vehicleController.Get();
    return truck ? truck->InputHandler() : nullptr;
}

void VehicleInputManager::SetThrottle(float value)
{
    if (auto* input = Input())
        input->SetThrottle(value);
}

void VehicleInputManager::SetBrakes(float value)
{
    if (auto* input = Input())
        input->SetBrakes(value);
}

void VehicleInputManager::SetSteering(float value)
{
    if (auto* input = Input())
        input->SetSteering(value);
}
