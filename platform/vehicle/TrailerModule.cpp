#include "platform/vehicle/TrailerModule.h"

#include "platform/engine/Engine.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/PhysicsSystem.h"
#include "platform/engine/physics/RigidBody.h"

namespace engine::vehicle
{

TrailerModule::TrailerModule(const TrailerSettings& settings) : m_settings(settings) {}

TrailerModule::~TrailerModule() = default;

void TrailerModule::OnCreated()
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
    // A parked trailer must still feel the joint a hitch puts on it.
    body->SetSleepEnabled(false);
    if (!object.GetComponent<BoxCollider>())
        object.AddComponent<BoxCollider>(chassis.halfExtents * 2.0f)->SetFriction(chassis.friction);
}

void TrailerModule::OnDisabled()
{
    m_model.reset();
    m_modelBody = {};
}

Trailer* TrailerModule::Model()
{
    const RigidBody* body = Object().GetComponent<RigidBody>();
    const BodyId id = body && m_system ? body->Body() : BodyId{};
    if (!id.IsSet())
    {
        m_model.reset();
        return nullptr;
    }
    if (!m_model || m_modelBody != id || !m_model->IsValid())
    {
        TrailerSettings settings = m_settings;
        settings.chassis.mass = body->Mass();
        settings.chassis.centerOfMass = body->CenterOfMass();
        m_model.reset();
        m_model = std::make_unique<Trailer>(m_system->World(), id, settings);
        m_modelBody = id;
    }
    return m_model->IsValid() ? m_model.get() : nullptr;
}

bool TrailerModule::IsCoupled()
{
    const Trailer* trailer = Model();
    return trailer && trailer->IsCoupled();
}

Vector3 TrailerModule::HitchWorldPoint()
{
    const Trailer* trailer = Model();
    return trailer ? trailer->HitchWorldPoint() : Node().TransformPoint(m_settings.hitchPoint);
}

int TrailerModule::WheelsInContact()
{
    const Trailer* trailer = Model();
    return trailer ? trailer->WheelsInContact() : 0;
}

void TrailerModule::OnPhysicsStep()
{
    if (Trailer* trailer = Model())
        trailer->Step(GetEngine().Time().fixedStep);
}

} // namespace engine::vehicle
