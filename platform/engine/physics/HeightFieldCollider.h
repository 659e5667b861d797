#pragma once

#include "platform/engine/physics/Collider.h"

namespace engine
{

/// The static ground of a Terrain on the same object: a height field matching the terrain's grid,
/// placed at the terrain's minimum corner. Without a terrain (or with an empty grid) it has no body
/// and logs a warning. Changing the terrain's heights rebuilds it (Terrain::MarkChanged).
class HeightFieldCollider : public Collider
{
protected:
    std::optional<ShapeDesc> DescribeShape() const override;
};

} // namespace engine
