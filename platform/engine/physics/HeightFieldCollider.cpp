/*
 * Turns the terrain on the same object into a static height field, and pushes edited blocks of
 * heights into the live body, with a full rebuild as the fallback.
 */
#include "platform/engine/physics/HeightFieldCollider.h"

#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/physics/PhysicsSystem.h"
#include "platform/engine/physics/Terrain.h"

namespace engine
{

std::optional<ShapeDesc> HeightFieldCollider::DescribeShape() const
{
    const Terrain* terrain = Object().GetComponent<Terrain>();
    if (!terrain || terrain->Resolution() < 2)
    {
        Log::Warning("Physics: the height field collider on \"" + Object().Name() +
                     "\" has no terrain with heights on its object");
        return std::nullopt;
    }
    return terrain->Grid().ColliderDesc().shape;
}

void HeightFieldCollider::RefreshHeights(int x, int z, int width, int length)
{
    const Terrain* terrain = Object().GetComponent<Terrain>();
    PhysicsSystem* system = PhysicsSystem::Find(GetEngine());
    if (terrain && system && Body().IsSet())
    {
        const HeightBlock block = terrain->ReadHeightBlock(x, z, width, length);
        // Blocks hold heights of 0..1 while the body holds metres: 0.25 on a terrain 80 m high
        // becomes 20.
        std::vector<float> metres(block.values);
        for (float& h : metres)
            h *= terrain->Size().y;
        // False means nothing was written, so the rebuild below starts from the terrain's own
        // heights.
        if (system->World().SetHeightFieldBlock(Body(), x, z, width, length, metres))
            return;
    }
    Rebuild();
}

} // namespace engine
