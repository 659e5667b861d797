/*
 * Carries the truck's inputs to its driving model once per physics step and has the fuel for that
 * step burnt from the fuel module's tank. OnPhysicsStep asks for the model through Ensure; the
 * readouts just look at what exists and give 0 without it. The neighbouring components are looked
 * up at each use, so one that is added or removed later counts from the next lookup.
 */
#include "platform/vehicle/VehicleController.h"

#include "platform/engine/Engine.h"
#include "platform/vehicle/ChassisBody.h"
#include "platform/vehicle/FuelModule.h"
#include "platform/vehicle/MobileInputProvider.h"
#include "platform/vehicle/TrailerHitchModule.h"
#include "platform/vehicle/VehicleInputHandler.h"

namespace engine::vehicle
{

VehicleController::VehicleController(const VehicleSettings& settings) : m_settings(settings) {}

VehicleController::~VehicleController() = default;

VehicleInputHandler* VehicleController::InputHandler() const
{
    return Object().GetComponent<VehicleInputHandler>();
}

FuelModule* VehicleController::Fuel() const
{
    return Object().GetComponent<FuelModule>();
}

RigidBody* VehicleController::Body() const
{
    return Object().GetComponent<RigidBody>();
}

float VehicleController::SpeedKmh() const
{
    return m_model ? m_model->SpeedKmh() : 0.0f;
}

float VehicleController::EngineLoad() const
{
    return m_model ? m_model->EngineLoad() : 0.0f;
}

float VehicleController::DistanceTravelled() const
{
    return m_model ? m_model->DistanceTravelled() : 0.0f;
}

int VehicleController::WheelsInContact() const
{
    return m_model ? m_model->WheelsInContact() : 0;
}

void VehicleController::ShiftWorldState(Vector3 offset)
{
    if (m_model)
        m_model->ShiftWorldState(offset);
}

void VehicleController::OnCreated()
{
    m_system = &PhysicsSystem::Of(GetEngine());
    SceneObject& object = Object();
    EnsureChassisBody(object, m_settings.chassis);
    // An input handler or fuel module already on the object is kept with its own state; the
    // settings' fuel values go into a module added here.
    if (!InputHandler())
        object.AddComponent<VehicleInputHandler>();
    if (!Fuel())
        object.AddComponent<FuelModule>(m_settings.fuel);
}

void VehicleController::OnDisabled()
{
    m_model.Reset();
}

void VehicleController::ReadProviders(VehicleInputHandler& input) const
{
    const MobileInputProvider* provider = GetEngine().Live<MobileInputProvider>().First();
    // With no provider the handler keeps its last values instead of falling to zero: a throttle of
    // 0.6 stays 0.6.
    if (!provider)
        return;
    input.SetThrottle(provider->Throttle());
    input.SetBrakes(provider->Brakes());
    input.SetSteering(provider->Steering());
}

void VehicleController::OnPhysicsStep()
{
    VehicleModel* model = m_model.Ensure(m_system, Body(), m_settings);
    // Leaving before the inputs are read keeps a trailer request waiting for a step that has a
    // model.
    if (!model)
        return;
    if (VehicleInputHandler* input = InputHandler())
    {
        if (input->AutoInput())
            ReadProviders(*input);
        model->SetThrottle(input->Throttle());
        model->SetBrakes(input->Brakes());
        model->SetSteering(input->Steering());
        // Taking the request clears it before the hitch is looked up, so on a truck without a
        // hitch module it is spent and cannot fire later.
        if (input->TakeTrailerAttachDetachRequest())
            if (TrailerHitchModule* hitch = Object().GetComponent<TrailerHitchModule>())
                hitch->ToggleCoupling();
    }
    const float dt = GetEngine().Time().fixedStep;
    if (FuelModule* fuel = Fuel())
    {
        model->Step(dt, fuel->Tank());
        return;
    }
    // Without a fuel module (removed by hand) the truck drives unmetered, from a full tank.
    FuelTank unmetered(m_settings.fuel);
    model->Step(dt, unmetered);
}

} // namespace engine::vehicle
