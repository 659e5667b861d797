#pragma once

#include "platform/engine/Handle.h"
#include "platform/engine/math/Vector3.h"
#include "platform/engine/physics/PhysicsWorld.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace engine
{

class Collider;
class Engine;

/// The nearest collider a ray met.
struct ColliderHit
{
    Vector3 point;          ///< world position of the hit
    Vector3 normal;         ///< unit surface normal there
    float distance = 0.0f;  ///< metres from the ray's origin
    Ref<Collider> collider; ///< the collider hit
};

/// One physics world per engine and the glue between it and the physics components. It is a
/// service of the engine (ServiceContext), made the first time a component asks for it; it
/// installs itself as the engine's physics simulation and outlives every component.
///
/// Each fixed step: nodes moved by hand (and kinematic bodies) are copied into the world, the world
/// advances one step, moving bodies write their poses into their nodes, and the trigger events of
/// the step are delivered to the enabled components of both objects. A collider that is disabled
/// or destroyed ends its overlaps at once with exit events while it still exists; on its own
/// object they reach the components that are still enabled at that moment.
class PhysicsSystem
{
public:
    explicit PhysicsSystem(Engine& engine);
    ~PhysicsSystem();
    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;

    /// The engine's physics system, made (and hooked into its frame loop) on first use.
    static PhysicsSystem& Of(Engine& engine);
    /// The engine's physics system when it exists, else null.
    static PhysicsSystem* Find(const Engine& engine);

    /// The world itself, for code that adds its own library objects (the vehicle model).
    PhysicsWorld& World() { return m_world; }
    Engine& GetEngine() const { return m_engine; }

    /// One fixed step of `dt` seconds: sync nodes, simulate, sync back, deliver trigger events.
    void Simulate(float dt);
    /// Copies nodes moved by hand into the world now instead of at the next step, so rays cast
    /// before it already meet them where they stand (the world moved back to the origin). Bodies
    /// keep their velocities and contacts; nothing is rebuilt.
    void SyncMovedNodes() { CopyNodesToBodies(); }

    /// The nearest collider on a layer in `layerMask` hit within `maxDistance` metres; triggers
    /// count only when `hitTriggers` is true.
    std::optional<ColliderHit> Raycast(Vector3 origin, Vector3 direction, float maxDistance,
                                       std::uint32_t layerMask = ~0u, bool hitTriggers = false) const;

    /// Whether bodies on layers `a` and `b` pass through each other.
    bool GetIgnoreLayerCollision(int a, int b) const;
    /// Lets layers `a` and `b` pass through each other (or meet again); existing bodies follow.
    void IgnoreLayerCollision(int a, int b, bool ignore = true);
    /// The layers a body on `layer` meets.
    std::uint32_t CollisionMask(int layer) const;

    /// The collider that owns a body, or null.
    Collider* ColliderOf(BodyId body) const;
    /// Number of colliders that have a body.
    int ColliderCount() const { return static_cast<int>(m_colliders.size()); }

    // Called by the collider components.
    /// Gives the collider its body (nothing happens when it has one).
    void AddCollider(Collider& collider);
    /// Removes the collider's body and delivers the exits of its overlaps at once.
    void RemoveCollider(Collider& collider);

private:
    void CopyNodesToBodies();
    void CopyBodiesToNodes();
    void DeliverTriggerEvents(const std::vector<TriggerEvent>& events);
    void RebuildLayer(int layer);

    Engine& m_engine;
    PhysicsWorld m_world;
    std::vector<Ref<Collider>> m_colliders; ///< with a body, in the order the bodies were made
    std::array<std::uint32_t, 32> m_layerMasks;
};

} // namespace engine
