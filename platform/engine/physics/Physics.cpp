/*
 * Forwards static calls to the physics system of the current engine.
 */
#include "platform/engine/physics/Physics.h"

#include "platform/engine/Engine.h"

namespace engine
{

std::optional<ColliderHit> Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance,
                                            std::uint32_t layerMask)
{
    Engine* engine = Engine::Current();
    // Queries use Find, so asking never creates a physics system.
    PhysicsSystem* system = engine ? PhysicsSystem::Find(*engine) : nullptr;
    return system ? system->Raycast(origin, direction, maxDistance, layerMask) : std::nullopt;
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore)
{
    // Of makes the system when needed, so a setting made before the first collider is kept for the
    // bodies built later.
    if (Engine* engine = Engine::Current())
        PhysicsSystem::Of(*engine).IgnoreLayerCollision(a, b, ignore);
}

bool Physics::GetIgnoreLayerCollision(int a, int b)
{
    Engine* engine = Engine::Current();
    PhysicsSystem* system = engine ? PhysicsSystem::Find(*engine) : nullptr;
    return system && system->GetIgnoreLayerCollision(a, b);
}

} // namespace engine
