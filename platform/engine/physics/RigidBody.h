#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/math/Vector3.h"
#include "platform/engine/physics/PhysicsWorld.h"

namespace engine
{

class Collider;

/// Axes a rigid body may not move along or turn about (world axes), as bit flags that combine.
enum class RigidBodyConstraints : int
{
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};

/// Combines constraint flags.
constexpr RigidBodyConstraints operator|(RigidBodyConstraints a, RigidBodyConstraints b)
{
    return static_cast<RigidBodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}

/// Makes its object's collider (the first enabled one on the same object) a moving body: mass,
/// gravity, constraints, velocities, a kinematic switch. The physics step writes the body's pose
/// into the node; moving the node by hand teleports the body. Settings that shape the body (mass,
/// centre of mass, damping, kinematic, sleep) rebuild it when changed while it exists; gravity,
/// constraints and velocities change it in place. Removing the component alone does not make the
/// collider static again until the collider is re-enabled.
class RigidBody : public Component
{
public:
    /// Kilograms, > 0 (1 by default).
    float Mass() const { return m_mass; }
    void SetMass(float kilograms);
    /// Whether world gravity pulls the body.
    bool UseGravity() const { return m_useGravity; }
    void SetUseGravity(bool useGravity);
    /// Frozen axes.
    RigidBodyConstraints Constraints() const { return m_constraints; }
    void SetConstraints(RigidBodyConstraints constraints);
    /// A kinematic body is moved only through its node, and pushes dynamic bodies.
    bool IsKinematic() const { return m_isKinematic; }
    void SetIsKinematic(bool kinematic);
    /// Centre of mass relative to the node, object axes, metres.
    Vector3 CenterOfMass() const { return m_centerOfMass; }
    void SetCenterOfMass(Vector3 centre);
    /// Fraction of velocity lost per second, 0..1.
    float LinearDamping() const { return m_linearDamping; }
    void SetLinearDamping(float damping);
    /// Fraction of spin lost per second, 0..1.
    float AngularDamping() const { return m_angularDamping; }
    void SetAngularDamping(float damping);
    /// Whether the body may fall asleep at rest (a vehicle must not).
    bool SleepEnabled() const { return m_sleepEnabled; }
    void SetSleepEnabled(bool enabled);

    /// Velocity in metres per second (the one to be given when the body does not exist yet).
    Vector3 Velocity() const;
    void SetVelocity(Vector3 velocity);
    /// Spin in radians per second about world axes.
    Vector3 AngularVelocity() const;
    void SetAngularVelocity(Vector3 velocity);
    /// Pushes the centre of mass with `force` newtons during the next physics step.
    void AddForce(Vector3 force);

    /// The collider that carries this body, or null.
    Collider* AttachedCollider() const;
    /// The body in the physics world; unset while there is none.
    BodyId Body() const;

    /// The description's dynamic part, for the physics system.
    void Describe(BodyDesc& desc) const;

protected:
    /// A collider that was static until now starts moving with this body.
    void OnCreated() override;

private:
    void RebuildBody();
    Freeze ToFreeze() const;

    float m_mass = 1.0f;
    bool m_useGravity = true;
    RigidBodyConstraints m_constraints = RigidBodyConstraints::None;
    bool m_isKinematic = false;
    Vector3 m_centerOfMass;
    float m_linearDamping = 0.0f;
    float m_angularDamping = 0.05f;
    bool m_sleepEnabled = true;
    Vector3 m_velocity;
    Vector3 m_angularVelocity;
};

} // namespace engine
