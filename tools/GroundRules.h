#pragma once

#include "platform/engine/math/Vector3.h"

#include <array>
#include <cstdint>
#include <vector>

namespace tools
{

/// What the generated world's ground is made of, from world position only, so that neighbouring
/// tiles agree at their seams: rock on steep ground, snow high up, gravel along the road, grass
/// elsewhere; grass and trees on the grassy ground, none of either near the road's middle line.
namespace GroundRules
{
/// The four texture layers, in splat channel order.
enum Layer
{
    Rock,
    Grass,
    Snow,
    Gravel
};

/// Metres from the road's middle line kept free of trees, and of grass (the gravel's edge).
inline constexpr float kTreeClearance = 8.0f;
inline constexpr float kGrassClearance = 6.5f;
/// Metres either side of the middle line painted as gravel.
inline constexpr float kGravelHalfWidth = 6.5f;
/// Share of the world's height range above which snow lies.
inline constexpr float kSnowLine = 0.45f;
/// Metres between the points of the jittered grid trees grow on.
inline constexpr float kTreeSpacing = 9.0f;

/// The layer weights of ground at `height` (share of the height range) whose surface normal has
/// height `up`, `road` metres from the road's middle line; they sum to 1.
std::array<float, 4> Weights(float height, float up, float road);
/// 0..1 from a grid point and a salt, the same for every tile that asks.
float Hash(std::int64_t x, std::int64_t z, std::uint32_t salt);
/// Smooth value noise over world metres with cells of `cell` metres, 0..1: where forests grow.
float Patches(float x, float z, float cell);
/// Grass density (0..2) of a grassy texel at world (x, z) with grass weight `grass`.
int GrassDensity(float x, float z, float grass);
/// Whether a tree may grow at world (x, z) on ground of these weights, height and normal height
/// (the road left aside: trees near it are cleared afterwards).
bool TreeGrows(float x, float z, const std::array<float, 4>& weights, float height, float up);

/// Horizontal distances to the pieces of the road near one rectangle of the world, found through
/// a grid of cells over the rectangle that each list the pieces within `margin` of them.
class RoadNearTile
{
public:
    RoadNearTile(const std::vector<engine::Vector3>& route, float x0, float z0, float x1, float z1,
                 float margin);
    /// Metres to the nearest piece; very far when none lies within `margin` of the point's cell or
    /// the point is off the rectangle.
    float Distance(float x, float z) const;

private:
    static constexpr float kCell = 16.0f;
    float m_x0, m_z0;
    int m_columns = 0, m_rows = 0;
    std::vector<std::array<float, 4>> m_segments;
    /// Per cell (row by row) the indices of its pieces.
    std::vector<std::vector<int>> m_cells;
};
} // namespace GroundRules

} // namespace tools
