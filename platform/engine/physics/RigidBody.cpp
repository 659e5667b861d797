/*
 * Keeps the dynamic settings of a body whose shape and handle belong to a collider on the same
 * object. Each setter stores its value first, so the setting outlives the body and can be read
 * back through Describe. Gravity, constraints and velocities then go straight to the live body,
 * while mass, centre of mass, damping, kinematic and sleep changes make the collider rebuild it.
 * The handle is looked up through the collider on every call and never cached here, so a rebuild
 * leaves no stale id behind.
 */
#include "platform/engine/physics/RigidBody.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/PhysicsSystem.h"

#include <algorithm>
#include <cmath>

namespace engine
{
namespace
{

bool IsFinite(Vector3 v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// True when the two share at least one bit, so a combined flag would match on a partial overlap;
// ToFreeze passes single-axis flags only.
bool Has(RigidBodyConstraints set, RigidBodyConstraints flag)
{
    return (static_cast<int>(set) & static_cast<int>(flag)) != 0;
}

} // namespace

void RigidBody::SetMass(float kilograms)
{
    // Written as a negated comparison so that NaN, which compares false with everything, is
    // refused too. Zero must not get through, because a mass of 0 in BodyDesc means a static body.
    if (!(kilograms > 0) || !std::isfinite(kilograms))
    {
        Log::Warning(
            "Physics: a rigid body's mass must be a positive number of kilograms; it was not changed");
        return;
    }
    m_mass = kilograms;
    RebuildBody();
}

void RigidBody::SetUseGravity(bool useGravity)
{
    m_useGravity = useGravity;
    if (PhysicsSystem* system = PhysicsSystem::Find(GetEngine()); system && Body().IsSet())
        system->World().SetGravityEnabled(Body(), useGravity);
}

void RigidBody::SetConstraints(RigidBodyConstraints constraints)
{
    m_constraints = constraints;
    if (PhysicsSystem* system = PhysicsSystem::Find(GetEngine()); system && Body().IsSet())
        system->World().SetConstraints(Body(), ToFreeze());
}

void RigidBody::SetIsKinematic(bool kinematic)
{
    // An unchanged value returns early, which spares the live body a needless rebuild.
    if (kinematic == m_isKinematic)
        return;
    m_isKinematic = kinematic;
    RebuildBody();
}

void RigidBody::SetCenterOfMass(Vector3 centre)
{
    if (!IsFinite(centre))
    {
        Log::Warning("Physics: a centre of mass must be finite; it was not changed");
        return;
    }
    m_centerOfMass = centre;
    RebuildBody();
}

void RigidBody::SetLinearDamping(float damping)
{
    // Clamps finite input, so 1.5 becomes 1, but NaN and both infinities become 0.
    m_linearDamping = std::isfinite(damping) ? std::clamp(damping, 0.0f, 1.0f) : 0.0f;
    RebuildBody();
}

void RigidBody::SetAngularDamping(float damping)
{
    m_angularDamping = std::isfinite(damping) ? std::clamp(damping, 0.0f, 1.0f) : 0.0f;
    RebuildBody();
}

void RigidBody::SetSleepEnabled(bool enabled)
{
    if (enabled == m_sleepEnabled)
        return;
    m_sleepEnabled = enabled;
    RebuildBody();
}

Vector3 RigidBody::Velocity() const
{
    PhysicsSystem* system = PhysicsSystem::Find(GetEngine());
    // Without a live body this returns the last value passed to SetVelocity, not the speed a
    // former body had reached.
    return system && Body().IsSet() ? system->World().GetLinearVelocity(Body()) : m_velocity;
}

void RigidBody::SetVelocity(Vector3 velocity)
{
    if (!IsFinite(velocity))
        return;
    m_velocity = velocity;
    if (PhysicsSystem* system = PhysicsSystem::Find(GetEngine()); system && Body().IsSet())
        system->World().SetLinearVelocity(Body(), velocity);
}

Vector3 RigidBody::AngularVelocity() const
{
    PhysicsSystem* system = PhysicsSystem::Find(GetEngine());
    return system && Body().IsSet() ? system->World().GetAngularVelocity(Body()) : m_angularVelocity;
}

void RigidBody::SetAngularVelocity(Vector3 velocity)
{
    if (!IsFinite(velocity))
        return;
    m_angularVelocity = velocity;
    if (PhysicsSystem* system = PhysicsSystem::Find(GetEngine()); system && Body().IsSet())
        system->World().SetAngularVelocity(Body(), velocity);
}

void RigidBody::AddForce(Vector3 force)
{
    // A force is not stored: with no live body it is dropped.
    if (PhysicsSystem* system = PhysicsSystem::Find(GetEngine()); system && Body().IsSet())
        system->World().ApplyForce(Body(), force);
}

Collider* RigidBody::AttachedCollider() const
{
    // Asked on every property change and physics step: walk the components without collecting them.
    Collider* first = nullptr;
    for (const auto& component : Object().Components())
    {
        auto* collider = dynamic_cast<Collider*>(component.get());
        if (!collider || collider->isTrigger())
            continue;
        // A collider that already has a body wins over earlier ones without; the first non-trigger
        // collider is only the fallback.
        if (collider->Body().IsSet())
            return collider;
        if (!first)
            first = collider;
    }
    return first;
}

BodyId RigidBody::Body() const
{
    const Collider* collider = AttachedCollider();
    return collider ? collider->Body() : BodyId{};
}

// Fills only the dynamic fields and leaves shape, pose, layer and material as the caller set them.
// BodyDesc has no velocity field, so the stored velocities are not passed on here.
void RigidBody::Describe(BodyDesc& desc) const
{
    desc.mass = m_mass;
    desc.isKinematic = m_isKinematic;
    desc.useGravity = m_useGravity;
    desc.constraints = ToFreeze();
    desc.centerOfMass = m_centerOfMass;
    desc.linearDamping = m_linearDamping;
    desc.angularDamping = m_angularDamping;
    desc.allowSleep = m_sleepEnabled;
}

void RigidBody::OnCreated()
{
    RebuildBody();
}

void RigidBody::RebuildBody()
{
    // With no live body there is nothing to rebuild; the stored fields wait for the next Describe.
    if (Collider* collider = AttachedCollider(); collider && collider->Body().IsSet())
        collider->Rebuild();
}

Freeze RigidBody::ToFreeze() const
{
    Freeze freeze = Freeze::None;
    // The two enums number their bits differently, so a plain cast would freeze the wrong axes.
    // FreezeRotation, 112 = 16 + 32 + 64, comes out as 8 + 16 + 32 = 56, which is
    // Freeze::Rotation.
    const std::pair<RigidBodyConstraints, Freeze> flags[] = {
        {RigidBodyConstraints::FreezePositionX, Freeze::PositionX},
        {RigidBodyConstraints::FreezePositionY, Freeze::PositionY},
        {RigidBodyConstraints::FreezePositionZ, Freeze::PositionZ},
        {RigidBodyConstraints::FreezeRotationX, Freeze::RotationX},
        {RigidBodyConstraints::FreezeRotationY, Freeze::RotationY},
        {RigidBodyConstraints::FreezeRotationZ, Freeze::RotationZ},
    };
    for (const auto& [constraint, axis] : flags)
        if (Has(m_constraints, constraint))
            freeze = freeze | axis;
    return freeze;
}

} // namespace engine
