#pragma once

#include "platform/engine/physics/Collider.h"

namespace engine
{

/// The static ground of a Terrain on the same object: a height field matching the terrain's grid,
/// placed at the terrain's minimum corner. Without a terrain (or with an empty grid) it has no body
/// and logs a warning. Changing the terrain's heights rebuilds it (Terrain::MarkChanged); writing a
/// block of them (Terrain::WriteHeightBlock) updates the body in place.
class HeightFieldCollider : public Collider
{
public:
    /// Takes the terrain's heights of `width` x `length` samples from column `x`, row `z` into the
    /// live body in place (contacts and the body stay); rebuilds the body when that cannot be done.
    void RefreshHeights(int x, int z, int width, int length);

protected:
    std::optional<ShapeDesc> DescribeShape() const override;
};

} // namespace engine
