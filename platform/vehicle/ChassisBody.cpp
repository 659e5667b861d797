#include "platform/vehicle/ChassisBody.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/RigidBody.h"

namespace engine::vehicle
{

void EnsureChassisBody(SceneObject& object, const ChassisSettings& chassis)
{
    RigidBody* body = object.GetComponent<RigidBody>();
    if (!body)
    {
        body = object.AddComponent<RigidBody>();
        body->SetMass(chassis.mass);
        body->SetCenterOfMass(chassis.centerOfMass);
        body->SetLinearDamping(chassis.linearDamping);
        body->SetAngularDamping(chassis.angularDamping);
    }
    // A resting truck must keep reacting to its inputs, and a parked trailer must still feel the
    // joint a hitch puts on it.
    body->SetSleepEnabled(false);
    if (!object.GetComponent<BoxCollider>())
        object.AddComponent<BoxCollider>(chassis.halfExtents * 2.0f)->SetFriction(chassis.friction);
}

} // namespace engine::vehicle
