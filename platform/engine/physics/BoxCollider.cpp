/*
 * Keeps a validated full size and turns it, with the node's world scale, into the half extents of
 * a box shape. An accepted size goes through Rebuild, which does nothing until the collider is
 * enabled.
 */
#include "platform/engine/physics/BoxCollider.h"

#include "platform/engine/Log.h"
#include "platform/engine/SceneNode.h"

#include <cmath>

namespace engine
{

BoxCollider::BoxCollider(Vector3 size)
{
    SetSize(size);
}

void BoxCollider::SetSize(Vector3 size)
{
    // Written as !(x > 0) so that NaN is refused too.
    if (!(size.x > 0) || !(size.y > 0) || !(size.z > 0) || !std::isfinite(size.x) || !std::isfinite(size.y) ||
        !std::isfinite(size.z))
    {
        Log::Warning("Physics: a box collider needs a positive finite size; it was not changed");
        return;
    }
    m_size = size;
    Rebuild();
}

std::optional<ShapeDesc> BoxCollider::DescribeShape() const
{
    const Vector3 scale = Node().LossyScale();
    ShapeDesc shape;
    shape.kind = ShapeKind::Box;
    // A mirrored node has negative scale, hence abs: size 2 at scale -3 gives half extent 3.
    shape.halfExtents = {std::abs(m_size.x * scale.x) * 0.5f, std::abs(m_size.y * scale.y) * 0.5f,
                         std::abs(m_size.z * scale.z) * 0.5f};
    return shape;
}

} // namespace engine
