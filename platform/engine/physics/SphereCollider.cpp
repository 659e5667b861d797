/*
 * Supplies a sphere as the collider's shape, sized by the stored radius and the node's scale, and
 * rebuilds the body when the radius changes.
 */
#include "platform/engine/physics/SphereCollider.h"

#include "platform/engine/Log.h"
#include "platform/engine/SceneNode.h"

#include <algorithm>
#include <cmath>

namespace engine
{

void SphereCollider::SetRadius(float radius)
{
    if (!(radius > 0) || !std::isfinite(radius))
    {
        Log::Warning("Physics: a sphere collider needs a positive finite radius; it was not changed");
        return;
    }
    m_radius = radius;
    Rebuild();
}

std::optional<ShapeDesc> SphereCollider::DescribeShape() const
{
    // Absolute values keep the radius positive under mirrored scale: radius 0.5 with scale (1, -3,
    // 2) gives 1.5.
    const Vector3 scale = Node().LossyScale();
    ShapeDesc shape;
    shape.kind = ShapeKind::Sphere;
    // A sphere stays a sphere: the largest scale axis sizes it.
    shape.radius = m_radius * std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
    return shape;
}

} // namespace engine
