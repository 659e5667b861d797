#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/physics/PhysicsWorld.h"

#include <memory>
#include <optional>

namespace engine
{

class PhysicsSystem;
class RigidBody;

/// Base of the collider components: gives its object a shape in the engine's physics world.
/// A collider on an object with a RigidBody moves with that body (only the first enabled collider
/// of such an object is simulated); without one it is a static collider that follows its node
/// when the node is moved. A trigger (`isTrigger`) takes part in no contacts: bodies that enter
/// or leave it raise trigger events on the components of both objects. The body exists while the
/// component is enabled and its object active; the object's layer (0..31) filters collisions.
class Collider : public Component
{
public:
    /// Per-frame code lists the enabled ones through Engine::Live<Collider>().
    using LiveKind = Collider;
    Collider();
    ~Collider() override;

    /// Whether this collider is a trigger zone rather than a solid shape.
    bool isTrigger() const { return m_isTrigger; }
    /// Makes this collider a trigger or a solid shape; a live body is rebuilt.
    void isTrigger(bool trigger);
    /// Surface friction, 0 and above (0.6 by default).
    float Friction() const { return m_friction; }
    void SetFriction(float friction);

    /// The rigid body this collider moves with (on the same object), or null for a static one.
    RigidBody* AttachedRigidBody() const;
    /// The body in the physics world; unset while the component is disabled or inactive.
    BodyId Body() const { return m_body; }

    /// Builds the body again from the current settings (after a shape or rigid-body change).
    void Rebuild();

protected:
    /// The shape of the body, in the object's own axes at its node's position; nothing when the
    /// collider cannot have a body yet.
    virtual std::optional<ShapeDesc> DescribeShape() const = 0;

    void OnEnabled() final;
    void OnDisabled() final;

private:
    friend class PhysicsSystem;

    PhysicsSystem* m_system = nullptr; ///< the engine's service, which outlives every component
    BodyId m_body;
    bool m_isTrigger = false;
    float m_friction = 0.6f;
    // Where the body was put or last seen; a node found elsewhere was moved by someone else.
    Vector3 m_syncedPosition;
    Quaternion m_syncedRotation;
    int m_syncedLayer = 0;
};

} // namespace engine
