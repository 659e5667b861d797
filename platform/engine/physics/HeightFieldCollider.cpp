#include "platform/engine/physics/HeightFieldCollider.h"

#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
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

} // namespace engine
