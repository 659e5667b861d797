/*
 * Paints terrain tiles that have no surface layers yet, checking the live ones each frame. For a
 * point on the ground it derives rock, grass, snow and gravel weights from height, slope and
 * distance to the road, and those weights drive the splat map, the grass density and the trees in
 * turn. Placement is worked out in unshifted world coordinates, so it does not depend on where the
 * engine's origin currently lies; only the terrain queries are converted to engine space. Painting
 * fills the layer list, which is what stops a tile from being painted again.
 */
#include "content/levels/FreeRoamSurface.h"

#include "content/levels/StreamedWorld.h"
#include "platform/engine/Engine.h"
#include "platform/engine/physics/Terrain.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace content
{
namespace
{
// These values index the weight arrays, so their order must match the list passed to SetLayers.
enum Layer
{
    Rock,
    Grass,
    Snow,
    Gravel
};

// The edges must differ but may be given in falling order, which reverses the ramp: with edges
// 0.86 and 0.72, x = 0.79 gives t = 0.5 and a result of 0.5.
float SmoothStep(float edge0, float edge1, float x)
{
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

/// 0..1 from a world position, the same for every tile that asks (trees and grass are scattered
/// by it, so neighbouring tiles agree at their seam).
float Hash(std::int64_t x, std::int64_t z, std::uint32_t salt)
{
    // Unsigned arithmetic wraps, so negative coordinates are fine. The salt gives independent
    // values for the same point.
    std::uint64_t h = static_cast<std::uint64_t>(x) * 0x9E3779B97F4A7C15ull ^
                      static_cast<std::uint64_t>(z) * 0xC2B2AE3D27D4EB4Full ^ salt;
    h ^= h >> 31;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 29;
    // The low 24 bits fit a float exactly, so the result stays below 1.
    return static_cast<float>(h & 0xFFFFFFull) / float(0x1000000);
}

/// Smooth value noise over world metres with cells of `cell` metres, 0..1: where forests grow.
float Patches(float x, float z, float cell)
{
    const float fx = x / cell, fz = z / cell;
    // Floor, not truncation, keeps cells even across zero: x = -45 with 90 m cells falls in cell
    // -1, halfway along.
    const auto i = static_cast<std::int64_t>(std::floor(fx)), j = static_cast<std::int64_t>(std::floor(fz));
    const float tx = SmoothStep(0, 1, fx - static_cast<float>(i)),
                tz = SmoothStep(0, 1, fz - static_cast<float>(j));
    const float a = Hash(i, j, 3), b = Hash(i + 1, j, 3), c = Hash(i, j + 1, 3), d = Hash(i + 1, j + 1, 3);
    return (a + (b - a) * tx) * (1 - tz) + (c + (d - c) * tx) * tz;
}

/// Horizontal distances to the pieces of the road near one tile.
class RoadNearTile
{
public:
    // Keeps the segments whose bounding box comes within `margin` of the tile. Distances are
    // therefore exact only up to `margin`; beyond it a nearer piece may have been left out. A
    // route of fewer than two points leaves no segments.
    RoadNearTile(const std::vector<engine::Vector3>& route, float x0, float z0, float x1, float z1,
                 float margin)
    {
        for (std::size_t i = 1; i < route.size(); ++i)
        {
            const engine::Vector3 a = route[i - 1], b = route[i];
            if (std::max(a.x, b.x) < x0 - margin || std::min(a.x, b.x) > x1 + margin ||
                std::max(a.z, b.z) < z0 - margin || std::min(a.z, b.z) > z1 + margin)
                continue;
            m_segments.push_back({a.x, a.z, b.x, b.z});
        }
    }
    /// Metres to the nearest piece; very far when no piece is near the tile.
    float Distance(float x, float z) const
    {
        float best = 1e9f;
        for (const auto& s : m_segments)
        {
            const float dx = s[2] - s[0], dz = s[3] - s[1];
            // The floor avoids dividing by zero when two route points coincide.
            const float length2 = std::max(dx * dx + dz * dz, 1e-6f);
            // Clamping holds the nearest point on the segment instead of on its endless line.
            const float t = std::clamp(((x - s[0]) * dx + (z - s[1]) * dz) / length2, 0.0f, 1.0f);
            best = std::min(best, std::hypot(x - s[0] - t * dx, z - s[1] - t * dz));
        }
        return best;
    }

private:
    std::vector<std::array<float, 4>> m_segments;
};

/// The four layer weights of ground at world height `height` (share of the height range), with
/// surface normal height `up`, `road` metres from the road's middle line.
std::array<float, 4> Weights(float height, float up, float road)
{
    // Shares are handed out in order: gravel first, then rock, then snow from what is left, and
    // grass takes the remainder, so the four add up to 1. Gravel is at half strength at
    // kGravelHalfWidth and fades over 3 m.
    const float gravel = 1.0f - SmoothStep(FreeRoamSurface::kGravelHalfWidth - 1.5f,
                                           FreeRoamSurface::kGravelHalfWidth + 1.5f, road);
    const float rest = 1.0f - gravel;
    // Rock starts at slopes of about 31 degrees (up = 0.86) and takes all the rest from about 44
    // degrees (up = 0.72).
    const float rock = rest * SmoothStep(0.86f, 0.72f, up);
    const float snow = (rest - rock) * SmoothStep(FreeRoamSurface::kSnowLine - 0.05f,
                                                  FreeRoamSurface::kSnowLine + 0.05f, height);
    std::array<float, 4> w{};
    w[Rock] = rock;
    w[Snow] = snow;
    w[Gravel] = gravel;
    // Rounding could leave a tiny negative remainder, hence the floor at zero.
    w[Grass] = std::max(0.0f, 1.0f - rock - snow - gravel);
    return w;
}
} // namespace

void FreeRoamSurface::OnFrame()
{
    for (engine::Terrain* terrain : GetEngine().Live<engine::Terrain>())
        if (terrain->Surface().layers.empty())
        {
            Paint(*terrain, StreamedWorld::Unshifted(terrain->Position()));
            ++m_painted;
        }
}

void FreeRoamSurface::Paint(engine::Terrain& terrain, engine::Vector3 worldCorner) const
{
    const engine::Vector3 size = terrain.Size();
    // Added to a world position to get the engine position for sampling; its y is subtracted from
    // sampled heights to come back.
    const engine::Vector3 shift = terrain.Position() - worldCorner; // engine space minus world space
    // At least 1 m, so a tile with no height range does not divide by zero.
    const float range = std::max(size.y, 1.0f);
    // The margin exceeds the tree clearance, so a road just outside the tile still keeps trees
    // away from its edge.
    const RoadNearTile road(m_route, worldCorner.x, worldCorner.z, worldCorner.x + size.x,
                            worldCorner.z + size.z, kTreeClearance + 10.0f);
    // What the ground is at a world position, with the layer weights there.
    struct Ground
    {
        float height, up, road;
        std::array<float, 4> weights;
    };
    const auto groundAt = [&](float x, float z)
    {
        Ground g{};
        g.height = (terrain.SampleHeight(x + shift.x, z + shift.z) - shift.y) / range;
        g.up = terrain.SampleNormal(x + shift.x, z + shift.z).y;
        g.road = road.Distance(x, z);
        g.weights = Weights(g.height, g.up, g.road);
        return g;
    };

    terrain.SetSplatResolution(kSplatResolution);
    terrain.SetLayers(
        {{"rock", 12.0f, 12.0f}, {"grass", 8.0f, 8.0f}, {"snow", 16.0f, 16.0f}, {"gravel", 4.0f, 4.0f}});
    engine::TerrainSurface& surface = terrain.MutableSurface();
    engine::SplatMap& splat = surface.splatMaps[0];
    // Each texel is sampled at its centre, hence the added half.
    for (int j = 0; j < kSplatResolution; ++j)
        for (int i = 0; i < kSplatResolution; ++i)
            splat.At(i, j) = groundAt(worldCorner.x + (i + 0.5f) * size.x / kSplatResolution,
                                      worldCorner.z + (j + 0.5f) * size.z / kSplatResolution)
                                 .weights;

    // Grass thickest on flat grassy ground, thinning out on slopes and towards rock and snow.
    std::vector<int> densities(static_cast<std::size_t>(kDetailResolution) * kDetailResolution, 0);
    for (int j = 0; j < kDetailResolution; ++j)
        for (int i = 0; i < kDetailResolution; ++i)
        {
            const float x = worldCorner.x + (i + 0.5f) * size.x / kDetailResolution;
            const float z = worldCorner.z + (j + 0.5f) * size.z / kDetailResolution;
            const Ground g = groundAt(x, z);
            if (g.road < kGrassClearance)
                continue;
            // The hash changes every half metre. On pure grass `lush` runs from 0.4 to 1, which
            // rounds to a density of 1 or 2: a hash of 0.5 gives 0.7, so 1.4 becomes 1.
            const float lush =
                g.weights[Grass] * (0.4f + 0.6f * Hash(std::lround(x * 2), std::lround(z * 2), 5));
            densities[static_cast<std::size_t>(j) * kDetailResolution + i] =
                static_cast<int>(std::lround(lush * 2.0f));
        }
    terrain.SetDetailResolution(kDetailResolution, 16);
    terrain.SetDetailPrototypes({"grass"});
    terrain.WriteDetailLayer(0, std::move(densities));

    // Trees on a jittered world grid, in patches of forest on grassy, gentle ground.
    constexpr float kSpacing = 9.0f;
    surface.treePrototypes = {{"pine"}};
    std::vector<engine::TreeInstance> trees;
    // First grid index at or past the tile's edge: 100 m gives 12, which is 108 m.
    const auto first = [&](float lo) { return static_cast<std::int64_t>(std::ceil(lo / kSpacing)); };
    for (std::int64_t gz = first(worldCorner.z); gz * kSpacing < worldCorner.z + size.z; ++gz)
        for (std::int64_t gx = first(worldCorner.x); gx * kSpacing < worldCorner.x + size.x; ++gx)
        {
            // Jitter only pushes towards higher x and z, by less than 7.2 m, so trees cannot fall
            // before the tile's near edges.
            const float x = (static_cast<float>(gx) + 0.8f * Hash(gx, gz, 11)) * kSpacing;
            const float z = (static_cast<float>(gz) + 0.8f * Hash(gx, gz, 13)) * kSpacing;
            // Jitter can carry a point past the far edges; skipping it keeps the tile fractions
            // below 1.
            if (x >= worldCorner.x + size.x || z >= worldCorner.z + size.z)
                continue;
            const Ground g = groundAt(x, z);
            // The large patches decide where forest stands, and the other tests thin it near the
            // road, on slopes and close to the snow line.
            const bool grows = g.road >= kTreeClearance && g.weights[Grass] > 0.5f && g.up > 0.8f &&
                               g.height < kSnowLine - 0.08f && Patches(x, z, 90.0f) > 0.45f;
            if (!grows)
                continue;
            engine::TreeInstance tree;
            // Stored as fractions of the tile's size; g.height already is one.
            tree.position = {(x - worldCorner.x) / size.x, g.height, (z - worldCorner.z) / size.z};
            // Separate salts keep height (0.7 to 1.3) and width (0.8 to 1.2) independent of each
            // other and of the jitter.
            tree.heightScale = 0.7f + 0.6f * Hash(gx, gz, 17);
            tree.widthScale = 0.8f + 0.4f * Hash(gx, gz, 19);
            trees.push_back(tree);
        }
    terrain.SetTreeInstances(std::move(trees), true);
    terrain.Flush();
}

} // namespace content
