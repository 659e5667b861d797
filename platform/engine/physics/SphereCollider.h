#pragma once

#include "platform/engine/physics/Collider.h"

namespace engine
{

/// A sphere collider centred on its object's node.
class SphereCollider : public Collider
{
public:
    /// Radius in metres (before the object's scale), > 0; 0.5 by default.
    float Radius() const { return m_radius; }
    /// Changes the radius; a live body is rebuilt. A radius that is not positive is refused with a warning.
    void SetRadius(float radius);

protected:
    std::optional<ShapeDesc> DescribeShape() const override;

private:
    float m_radius = 0.5f;
};

} // namespace engine
