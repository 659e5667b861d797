/*
 * Ties a Trailer to the physics engine as a component. Creation fetches the physics service and
 * sees to the chassis body; each step and each query then goes through Model(), and without a
 * model the queries answer false, zero wheels or the hitch point from the settings.
 */
#include "platform/vehicle/TrailerModule.h"

#include "platform/engine/Engine.h"
#include "platform/vehicle/ChassisBody.h"

namespace engine::vehicle
{

TrailerModule::TrailerModule(const TrailerSettings& settings) : m_settings(settings) {}

TrailerModule::~TrailerModule() = default;

void TrailerModule::OnCreated()
{
    m_system = &PhysicsSystem::Of(GetEngine());
    EnsureChassisBody(Object(), m_settings.chassis);
}

void TrailerModule::OnDisabled()
{
    m_model.Reset();
}

Trailer* TrailerModule::Model()
{
    return m_model.Ensure(m_system, Object().GetComponent<RigidBody>(), m_settings);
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

void TrailerModule::ShiftWorldState(Vector3 offset)
{
    // Tests m_model itself rather than calling Model(), so a shift never asks for a model to be
    // built.
    if (m_model)
        m_model->ShiftWorldState(offset);
}

void TrailerModule::OnPhysicsStep()
{
    if (Trailer* trailer = Model())
        trailer->Step(GetEngine().Time().fixedStep);
}

} // namespace engine::vehicle
