/*
 * Keeps scene nodes and physics bodies in step, and turns body-level events and ray hits back into
 * colliders. A collider joins through AddCollider, which builds its body and records the pose and
 * layer last exchanged; each step compares the node with that record to spot moves made by hand.
 * The body's user id carries the collider's packed handle, so events and hits are resolved afresh
 * and may find nothing. Event handlers can change the collider list, so the loops that rebuild
 * colliders run over copied references.
 */
#include "platform/engine/physics/PhysicsSystem.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/RigidBody.h"

#include <algorithm>
#include <string>

namespace engine
{
namespace
{

std::uint64_t UserIdOf(const Collider& collider)
{
    const Handle h = collider.GetHandle();
    // Index in the upper half, generation in the lower: index 3, generation 7 packs to
    // 0x0000000300000007.
    return (static_cast<std::uint64_t>(h.index) << 32) | h.generation;
}

Collider* ColliderFromUserId(std::uint64_t userId)
{
    const Handle h{static_cast<std::uint32_t>(userId >> 32), static_cast<std::uint32_t>(userId)};
    // Null when the handle resolves to nothing or to something that is not a collider, so callers
    // must test the result.
    return dynamic_cast<Collider*>(HandleTable::Resolve(h));
}

bool ValidLayer(int layer)
{
    return layer >= 0 && layer < 32;
}

// A collider whose body the simulation moves, so its node follows the body and not the other way.
bool IsSimulated(const Collider& collider)
{
    if (collider.isTrigger())
        return false;
    const RigidBody* body = collider.AttachedRigidBody();
    return body && !body->IsKinematic();
}

} // namespace

PhysicsSystem::PhysicsSystem(Engine& engine) : m_engine(engine)
{
    // Every layer meets every other at the start; a cleared bit means the pair is ignored.
    m_layerMasks.fill(~0u);
    // The engine destroys its services only after its last frame, so the hook never outlives this.
    engine.SetPhysicsSimulation([this](float dt) { Simulate(dt); });
}

PhysicsSystem::~PhysicsSystem() = default;

PhysicsSystem& PhysicsSystem::Of(Engine& engine)
{
    return engine.Services().Get<PhysicsSystem>();
}

PhysicsSystem* PhysicsSystem::Find(const Engine& engine)
{
    return engine.Services().Find<PhysicsSystem>();
}

void PhysicsSystem::Simulate(float dt)
{
    // Nodes go in first so the step sees moves made by hand. Events come last, when handlers can
    // already read the new poses from the nodes.
    CopyNodesToBodies();
    m_world.Step(dt);
    CopyBodiesToNodes();
    DeliverTriggerEvents(m_world.TakeTriggerEvents());
}

void PhysicsSystem::CopyNodesToBodies()
{
    std::vector<Ref<Collider>> relayered;
    for (const Ref<Collider>& ref : m_colliders)
    {
        Collider* collider = ref.Get();
        if (!collider)
            continue;
        if (collider->Object().Layer() != collider->m_syncedLayer)
        {
            // Set aside, not rebuilt here: adding and removing colliders edits m_colliders, which
            // would break the loop over it. The pose needs no copy, as a new body starts from the
            // node.
            relayered.push_back(ref);
            continue;
        }
        const SceneNode& node = collider->Node();
        const Vector3 position = node.Position();
        const Quaternion rotation = node.Rotation();
        // Writing only real changes matters because SetPosition wakes the body; an unconditional
        // copy would keep resting bodies from sleeping.
        if (position != collider->m_syncedPosition)
        {
            m_world.SetPosition(collider->m_body, position);
            collider->m_syncedPosition = position;
        }
        if (rotation != collider->m_syncedRotation)
        {
            m_world.SetRotation(collider->m_body, rotation);
            collider->m_syncedRotation = rotation;
        }
    }
    // A new layer needs new collision groups, which the library only takes when the body is added.
    for (const Ref<Collider>& ref : relayered)
        if (Collider* collider = ref.Get())
            collider->Rebuild();
}

void PhysicsSystem::CopyBodiesToNodes()
{
    for (const Ref<Collider>& ref : m_colliders)
    {
        Collider* collider = ref.Get();
        if (!collider || !IsSimulated(*collider))
            continue;
        SceneNode& node = collider->Node();
        node.SetPosition(m_world.GetPosition(collider->m_body));
        node.SetRotation(m_world.GetRotation(collider->m_body));
        // Read back through the parent chain, so rounding there does not look like a hand move.
        collider->m_syncedPosition = node.Position();
        collider->m_syncedRotation = node.Rotation();
    }
}

void PhysicsSystem::DeliverTriggerEvents(const std::vector<TriggerEvent>& events)
{
    for (const TriggerEvent& event : events)
    {
        // Both objects are told, each with the other side's collider as the argument.
        const bool entered = event.kind == TriggerEvent::Kind::Enter;
        // Each handler may destroy either side at once, so both are looked up again before use.
        Collider* trigger = ColliderFromUserId(event.triggerUserId);
        Collider* other = ColliderFromUserId(event.otherUserId);
        if (!trigger || !other)
            continue;
        m_engine.DispatchTrigger(trigger->Object(), *other, entered);
        trigger = ColliderFromUserId(event.triggerUserId);
        other = ColliderFromUserId(event.otherUserId);
        if (!trigger || !other)
            continue;
        m_engine.DispatchTrigger(other->Object(), *trigger, entered);
    }
}

std::optional<ColliderHit> PhysicsSystem::Raycast(Vector3 origin, Vector3 direction, float maxDistance,
                                                  std::uint32_t layerMask, bool hitTriggers) const
{
    const std::optional<RaycastHit> hit =
        m_world.Raycast(origin, direction, maxDistance, layerMask, hitTriggers);
    if (!hit)
        return std::nullopt;
    // The collider may be gone although its body was hit; that counts as no hit.
    Collider* collider = ColliderFromUserId(hit->userId);
    if (!collider)
        return std::nullopt;
    return ColliderHit{hit->point, hit->normal, hit->distance, Ref<Collider>(collider)};
}

bool PhysicsSystem::GetIgnoreLayerCollision(int a, int b) const
{
    if (!ValidLayer(a) || !ValidLayer(b))
        return false;
    return (m_layerMasks[a] & (1u << b)) == 0;
}

void PhysicsSystem::IgnoreLayerCollision(int a, int b, bool ignore)
{
    if (!ValidLayer(a) || !ValidLayer(b))
    {
        Log::Warning("Physics: layers must be 0..31; the layer collision setting was not changed");
        return;
    }
    // An unchanged setting returns early, since a change rebuilds every body on both layers.
    if (GetIgnoreLayerCollision(a, b) == ignore)
        return;
    if (ignore)
    {
        // Both masks change together to keep the table symmetric: ignoring 3 and 5 clears bit 5 in
        // entry 3 and bit 3 in entry 5.
        m_layerMasks[a] &= ~(1u << b);
        m_layerMasks[b] &= ~(1u << a);
    }
    else
    {
        m_layerMasks[a] |= 1u << b;
        m_layerMasks[b] |= 1u << a;
    }
    RebuildLayer(a);
    if (b != a)
        RebuildLayer(b);
}

std::uint32_t PhysicsSystem::CollisionMask(int layer) const
{
    return ValidLayer(layer) ? m_layerMasks[layer] : 0u;
}

void PhysicsSystem::RebuildLayer(int layer)
{
    // Matches the layer the body was built with. A collider whose object has changed layer since
    // then is picked up by CopyNodesToBodies instead.
    std::vector<Ref<Collider>> affected;
    for (const Ref<Collider>& ref : m_colliders)
        if (Collider* collider = ref.Get(); collider && collider->m_syncedLayer == layer)
            affected.push_back(ref);
    // One rebuild can deliver exit events whose handlers destroy a later collider, so each
    // reference is looked up again.
    for (const Ref<Collider>& ref : affected)
        if (Collider* collider = ref.Get())
            collider->Rebuild();
}

Collider* PhysicsSystem::ColliderOf(BodyId body) const
{
    return m_world.IsValid(body) ? ColliderFromUserId(m_world.UserId(body)) : nullptr;
}

void PhysicsSystem::AddCollider(Collider& collider)
{
    if (collider.m_body.IsSet())
        return;
    SceneObject& object = collider.Object();
    // A trigger gets its own body even beside a rigid body, and does not count as the one collider
    // that moves with it.
    RigidBody* rigidBody = collider.isTrigger() ? nullptr : collider.AttachedRigidBody();
    if (rigidBody)
    {
        for (Collider* sibling : object.GetComponents<Collider>())
        {
            if (sibling != &collider && sibling->m_body.IsSet() && !sibling->isTrigger())
            {
                Log::Warning(
                    "Physics: only the first collider of an object with a rigid body moves with it; \"" +
                    object.Name() + "\" has another one, which gets no body");
                return;
            }
        }
    }

    const std::optional<ShapeDesc> shape = collider.DescribeShape();
    if (!shape)
        return;
    BodyDesc desc;
    desc.shape = *shape;
    desc.position = collider.Node().Position();
    desc.rotation = collider.Node().Rotation();
    desc.layer = object.Layer();
    desc.collisionMask = CollisionMask(desc.layer);
    desc.isTrigger = collider.isTrigger();
    desc.friction = collider.Friction();
    desc.userId = UserIdOf(collider);
    // Static unless the rigid body's description says otherwise.
    desc.mass = 0.0f;
    if (rigidBody)
        rigidBody->Describe(desc);
    if (desc.shape.kind == ShapeKind::HeightField)
        desc.rotation = Quaternion::Identity(); // terrains are never rotated

    // Read before the body exists, while these still answer the velocities given in advance.
    const Vector3 velocity = rigidBody ? rigidBody->Velocity() : Vector3{};
    const Vector3 spin = rigidBody ? rigidBody->AngularVelocity() : Vector3{};
    const BodyId id = m_world.AddBody(desc);
    if (!id.IsSet())
        return;
    collider.m_body = id;
    collider.m_syncedPosition = desc.position;
    // The node's own rotation is recorded, not desc.rotation: that is identity for a terrain, and
    // a turned node would look moved at the next sync.
    collider.m_syncedRotation = collider.Node().Rotation();
    collider.m_syncedLayer = desc.layer;
    m_colliders.emplace_back(&collider);
    // Kinematic bodies are moved by their nodes and take no velocity.
    if (rigidBody && !rigidBody->IsKinematic())
    {
        m_world.SetLinearVelocity(id, velocity);
        m_world.SetAngularVelocity(id, spin);
    }
}

void PhysicsSystem::RemoveCollider(Collider& collider)
{
    if (!collider.m_body.IsSet())
        return;
    if (RigidBody* rigidBody = collider.isTrigger() ? nullptr : collider.AttachedRigidBody())
    {
        // The next body built for this object starts with the motion this one had.
        rigidBody->SetVelocity(m_world.GetLinearVelocity(collider.m_body));
        rigidBody->SetAngularVelocity(m_world.GetAngularVelocity(collider.m_body));
    }
    // Steps take their events right after stepping, so what the world holds now are the exits of
    // this body's overlaps.
    m_world.RemoveBody(collider.m_body);
    // The collider is cleared and unlisted before events go out, so a handler that removes it
    // again finds nothing to do.
    collider.m_body = {};
    std::erase_if(m_colliders, [&](const Ref<Collider>& ref) { return ref.Get() == &collider || !ref; });
    DeliverTriggerEvents(m_world.TakeTriggerEvents());
}

} // namespace engine
