/*
 * Ties a collider's body to its enabled state: enabling adds it to the physics system, disabling
 * removes it, and a changed setting does both in turn.
 */
#include "platform/engine/physics/Collider.h"

#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/physics/PhysicsSystem.h"
#include "platform/engine/physics/RigidBody.h"

#include <cmath>

namespace engine
{

Collider::Collider() = default;

// The derived part is already destroyed here, so the removal must not call DescribeShape.
Collider::~Collider()
{
    // The disabled handler runs before destruction, so the body is normally gone already.
    if (m_system && m_body.IsSet())
        m_system->RemoveCollider(*this);
}

void Collider::isTrigger(bool trigger)
{
    if (trigger == m_isTrigger)
        return;
    m_isTrigger = trigger;
    Rebuild();
}

void Collider::SetFriction(float friction)
{
    if (!std::isfinite(friction) || friction < 0.0f)
    {
        Log::Warning("Physics: friction must be a number of at least 0; it was not changed");
        return;
    }
    m_friction = friction;
    Rebuild();
}

RigidBody* Collider::AttachedRigidBody() const
{
    return Object().GetComponent<RigidBody>();
}

void Collider::Rebuild()
{
    // The pointer stays set after disabling, so both checks are needed. A setting changed
    // meanwhile is just stored until OnEnabled adds the collider.
    if (!m_system || !IsActiveAndEnabled())
        return;
    m_system->RemoveCollider(*this);
    m_system->AddCollider(*this);
}

void Collider::OnEnabled()
{
    // Looked up on first enabling and kept for later ones.
    if (!m_system)
        m_system = &PhysicsSystem::Of(GetEngine());
    m_system->AddCollider(*this);
}

void Collider::OnDisabled()
{
    if (m_system)
        m_system->RemoveCollider(*this);
}

} // namespace engine
