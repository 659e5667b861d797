/*
 * Turns a terrain that already has heights into a painted tile: splat weights and grass densities
 * in one pass over the texels, trees in a second over a world-wide lattice, then removal of what
 * landed beside the road. Both planting passes give roadside growth prototype 1 instead of 0, and
 * the clearing step relies on that order when it drops the last prototype. World coordinates come
 * from the terrain's position, so the object must stand in its place beforehand. The verge spawner
 * lives in the engine, which must outlive the painter's use of it.
 */
#include "tools/TilePainter.h"

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/physics/Terrain.h"
#include "tools/GroundRules.h"
#include "world/terrain/Spawner.h"
#include "world/terrain/TerrainHelper.h"

#include <algorithm>
#include <cmath>

namespace tools
{
namespace
{
using namespace GroundRules;
using ResourceType = Veldra::VeldraConstants::SpawnerResourceType;

/// Heights and normals of a terrain's grid read straight from its samples (the painter asks for
/// tens of thousands a tile), the same bilinear patch the terrain itself samples.
class GroundSampler
{
public:
    // Keeps a reference to the terrain's heights, so it must not outlive them. m_step comes from
    // the width and serves z as well, which takes square tiles; fewer than two samples a side
    // would leave no step to divide by.
    explicit GroundSampler(const engine::Terrain& terrain)
        : m_heights(terrain.Grid().Heights()), m_resolution(terrain.Resolution()), m_size(terrain.Size()),
          m_corner(terrain.Position()), m_step((m_size.x) / static_cast<float>(m_resolution - 1))
    {
    }

    /// Normalised height and the normal's height at world (x, z) on the tile.
    void At(float x, float z, float& height, float& up) const
    {
        const float fx = std::clamp((x - m_corner.x) / m_step, 0.0f, static_cast<float>(m_resolution - 1));
        const float fz = std::clamp((z - m_corner.z) / m_step, 0.0f, static_cast<float>(m_resolution - 1));
        // Stopping one short of the last sample leaves a neighbour to read at i + 1: with 129
        // samples the far edge gives fx 128, i 127 and tx 1.
        const int i = std::min(static_cast<int>(fx), m_resolution - 2);
        const int j = std::min(static_cast<int>(fz), m_resolution - 2);
        const float tx = fx - static_cast<float>(i), tz = fz - static_cast<float>(j);
        const float* row = m_heights.data() + static_cast<std::size_t>(j) * m_resolution + i;
        const float h00 = row[0], h10 = row[1], h01 = row[m_resolution], h11 = row[m_resolution + 1];
        const float near = h00 + (h10 - h00) * tx, far = h01 + (h11 - h01) * tx;
        height = near + (far - near) * tz;
        // Height shares become metres through m_size.y, so dx and dz are slopes in metres per
        // metre. A share of 0.02 over a 10 m step in a 500 m range rises 10 m, slope 1, and up is
        // 1 / sqrt(2), about 0.71.
        const float dx = ((h10 - h00) * (1.0f - tz) + (h11 - h01) * tz) * m_size.y / m_step;
        const float dz = ((h01 - h00) * (1.0f - tx) + (h11 - h10) * tx) * m_size.y / m_step;
        up = 1.0f / std::sqrt(dx * dx + 1.0f + dz * dz);
    }

private:
    const std::vector<float>& m_heights;
    int m_resolution;
    engine::Vector3 m_size, m_corner;
    float m_step;
};

Veldra::Spawner* MakeSpawner(engine::Engine& engine, const char* name, const char* tree, const char* grass)
{
    auto* spawner = engine.CreateObject(name)->AddComponent<Veldra::Spawner>();
    spawner->m_settings.m_spawnerRules = {{ResourceType::TerrainTree, 0}, {ResourceType::TerrainDetail, 0}};
    spawner->m_settings.m_resources.m_treePrototypes = {tree};
    spawner->m_settings.m_resources.m_detailPrototypes = {grass};
    return spawner;
}
} // namespace

TilePainter::TilePainter(engine::Engine& engine, std::vector<engine::Vector3> route)
    : m_route(std::move(route)), m_verge(MakeSpawner(engine, "Road Verge", kVergeTree, kVergeGrass))
{
    // The verge's spawner alone is kept, as ClearVerge must name it; no pointer to the forest's is
    // needed later.
    MakeSpawner(engine, "Forest", kForestTree, kForestGrass);
}

bool TilePainter::Paint(engine::Terrain& terrain, std::string& error) const
{
    // ClearVerge must come last: it looks at the densities and trees the first two steps wrote.
    PaintSplatAndGrass(terrain);
    PlantTrees(terrain);
    return ClearVerge(terrain, error);
}

void TilePainter::PaintSplatAndGrass(engine::Terrain& terrain) const
{
    static_assert(kSplatResolution == kDetailResolution,
                  "one ground sample serves a splat and a grass texel");
    const engine::Vector3 corner = terrain.Position(), size = terrain.Size();
    const GroundSampler ground(terrain);
    // Gravel has faded out at 8 m and the clearances end by then too, so beyond the 18 m margin a
    // distance of 1e9 paints the same as the true one.
    const RoadNearTile road(m_route, corner.x, corner.z, corner.x + size.x, corner.z + size.z,
                            kTreeClearance + 10.0f);

    terrain.SetSplatResolution(kSplatResolution);
    // Same order as the Layer enum, since Weights fills its array by those indices.
    terrain.SetLayers(
        {{"rock", 12.0f, 12.0f}, {"grass", 8.0f, 8.0f}, {"snow", 16.0f, 16.0f}, {"gravel", 4.0f, 4.0f}});
    terrain.SetDetailResolution(kDetailResolution, kDetailResolutionPerPatch);
    terrain.SetDetailPrototypes({kForestGrass, kVergeGrass});
    const std::size_t texels = static_cast<std::size_t>(kDetailResolution) * kDetailResolution;
    std::vector<int> forest(texels, 0), verge(texels, 0);
    engine::SplatMap& splat = terrain.MutableSurface().splatMaps[0];
    for (int j = 0; j < kSplatResolution; ++j)
        for (int i = 0; i < kSplatResolution; ++i)
        {
            // Texel centres: on a 512 m tile a texel is 4 m wide and the first is sampled at 2 m.
            const float x = corner.x + (static_cast<float>(i) + 0.5f) * size.x / kSplatResolution;
            const float z = corner.z + (static_cast<float>(j) + 0.5f) * size.z / kSplatResolution;
            float height = 0.0f, up = 1.0f;
            ground.At(x, z, height, up);
            const float toRoad = road.Distance(x, z);
            const std::array<float, 4> weights = Weights(height, up, toRoad);
            splat.At(i, j) = weights;
            const std::size_t texel = static_cast<std::size_t>(j) * kDetailResolution + i;
            (toRoad < kGrassClearance ? verge : forest)[texel] = GrassDensity(x, z, weights[Grass]);
        }
    terrain.WriteDetailLayer(0, std::move(forest));
    terrain.WriteDetailLayer(1, std::move(verge));
}

void TilePainter::PlantTrees(engine::Terrain& terrain) const
{
    // A jittered world grid, in patches of forest on grassy, gentle ground.
    const engine::Vector3 corner = terrain.Position(), size = terrain.Size();
    const GroundSampler ground(terrain);
    const RoadNearTile road(m_route, corner.x, corner.z, corner.x + size.x, corner.z + size.z,
                            kTreeClearance + 10.0f);
    terrain.MutableSurface().treePrototypes = {{kForestTree}, {kVergeTree}};
    std::vector<engine::TreeInstance> trees;
    // First lattice line at or past the corner: 512 / 9 rounds up to 57, which is 513 m. Counting
    // in world multiples keeps the lattice in step from tile to tile.
    const auto first = [&](float lo) { return static_cast<std::int64_t>(std::ceil(lo / kTreeSpacing)); };
    for (std::int64_t gz = first(corner.z); static_cast<float>(gz) * kTreeSpacing < corner.z + size.z; ++gz)
        for (std::int64_t gx = first(corner.x); static_cast<float>(gx) * kTreeSpacing < corner.x + size.x;
             ++gx)
        {
            // The shift runs forward from 0 to about 7.2 m, so neighbours along an axis stay some
            // 1.8 m apart or more, and just the far edges need the check below.
            const float x = (static_cast<float>(gx) + 0.8f * Hash(gx, gz, 11)) * kTreeSpacing;
            const float z = (static_cast<float>(gz) + 0.8f * Hash(gx, gz, 13)) * kTreeSpacing;
            if (x >= corner.x + size.x || z >= corner.z + size.z)
                continue;
            float height = 0.0f, up = 1.0f;
            ground.At(x, z, height, up);
            const float toRoad = road.Distance(x, z);
            if (!TreeGrows(x, z, Weights(height, up, toRoad), height, up))
                continue;
            engine::TreeInstance tree;
            tree.position = {(x - corner.x) / size.x, height, (z - corner.z) / size.z};
            // A grass weight above 0.5 needs gravel below 0.5, so trees start past 6.5 m; those
            // between there and 8 m become verge trees for ClearVerge to remove.
            tree.prototypeIndex = toRoad < kTreeClearance ? 1 : 0;
            tree.heightScale = 0.7f + 0.6f * Hash(gx, gz, 17);
            tree.widthScale = 0.8f + 0.4f * Hash(gx, gz, 19);
            trees.push_back(tree);
        }
    terrain.SetTreeInstances(std::move(trees), false);
}

bool TilePainter::ClearVerge(engine::Terrain& terrain, std::string& error) const
{
    const std::vector<std::string> tile{terrain.Object().Name()};
    for (ResourceType type : {ResourceType::TerrainTree, ResourceType::TerrainDetail})
        if (auto failure =
                Veldra::TerrainHelper::ClearSpawns(type, Veldra::ClearSpawnFor::CurrentTerrainOnly,
                                                   Veldra::ClearSpawnFrom::OnlyThisSpawner, tile, m_verge))
        {
            error = "clearing the road verge of " + tile[0] + ": " + *failure;
            return false;
        }
    // The verge's prototypes are the last ones and hold nothing now: the files need not carry them.
    // (Were anything left, they would stay, and so would what they hold.)
    engine::TerrainSurface& surface = terrain.MutableSurface();
    // This refers into details.back(), so it must not be used after the pop.
    const std::vector<int>& grass = surface.details.back().densities;
    if (std::all_of(grass.begin(), grass.end(), [](int density) { return density == 0; }))
        surface.details.pop_back();
    // Removing the last prototype leaves index 0 valid for the trees that remain; a tile without
    // trees drops it too.
    if (std::none_of(surface.trees.begin(), surface.trees.end(),
                     [](const engine::TreeInstance& tree) { return tree.prototypeIndex == 1; }))
        surface.treePrototypes.pop_back();
    terrain.Flush();
    return true;
}

} // namespace tools
