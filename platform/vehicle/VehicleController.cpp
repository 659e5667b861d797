#include "platform/vehicle/VehicleController.h"

#include "platform/engine/Engine.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/PhysicsSystem.h"
#include "platform/engine/physics/RigidBody.h"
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

void VehicleController::OnCreated()
{
    m_system = PhysicsSystem::Of(GetEngine());
    SceneObject& object = Object();
    const ChassisSettings& chassis = m_settings.chassis;
    RigidBody* body = object.GetComponent<RigidBody>();
    if (!body)
    {
        body = object.AddComponent<RigidBody>();
        body->SetMass(chassis.mass);
        body->SetCenterOfMass(chassis.centerOfMass);
        body->SetLinearDamping(chassis.linearDamping);
        body->SetAngularDamping(chassis.angularDamping);
    }
    // A resting truck must keep reacting to its inputs and to the joint of a trailer.
    body->SetSleepEnabled(false);
    if (!object.GetComponent<BoxCollider>())
        object.AddComponent<BoxCollider>(chassis.halfExtents * 2.0f)->SetFriction(chassis.friction);
    if (!InputHandler())
        object.AddComponent<VehicleInputHandler>();
    if (!Fuel())
        object.AddComponent<FuelModule>(m_settings.fuel);
}

void VehicleController::OnDisabled()
{
    m_model.reset();
    m_modelBody = {};
}

bool VehicleController::EnsureModel()
{
    const RigidBody* body = Body();
    const BodyId id = body ? body->Body() : BodyId{};
    if (!id.IsSet())
    {
        m_model.reset();
        return false;
    }
    if (m_model && m_modelBody == id && m_model->IsValid())
        return true;
    // The wheels are mounted from the centre of mass the body really has.
    VehicleSettings settings = m_settings;
    settings.chassis.mass = body->Mass();
    settings.chassis.centerOfMass = body->CenterOfMass();
    m_model.reset();
    m_model = std::make_unique<VehicleModel>(m_system->World(), id, settings);
    m_modelBody = id;
    return m_model->IsValid();
}

void VehicleController::ReadProviders(VehicleInputHandler& input) const
{
    const MobileInputProvider* provider = GetEngine().FindComponent<MobileInputProvider>();
    if (!provider || !provider->IsActiveAndEnabled())
        return;
    input.SetThrottle(provider->Throttle());
    input.SetBrakes(provider->Brakes());
    input.SetSteering(provider->Steering());
}

void VehicleController::OnPhysicsStep()
{
    if (!EnsureModel())
        return;
    if (VehicleInputHandler* input = InputHandler())
    {
        if (input->AutoInput())
            ReadProviders(*input);
        m_model->SetThrottle(input->Throttle());
        m_model->SetBrakes(input->Brakes());
        m_model->SetSteering(input->Steering());
        if (input->TakeTrailerAttachDetachRequest())
            if (TrailerHitchModule* hitch = Object().GetComponent<TrailerHitchModule>())
                hitch->ToggleCoupling();
    }
    const float dt = GetEngine().Time().fixedStep;
    if (FuelModule* fuel = Fuel())
        m_model->Step(dt, fuel->Tank());
    else
        m_model->Step(dt);
}

} // namespace engine::vehicle
