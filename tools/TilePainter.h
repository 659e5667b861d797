#pragma once

#include "platform/engine/math/Vector3.h"

#include <string>
#include <vector>

namespace engine
{
class Engine;
class Terrain;
} // namespace engine

namespace Veldra
{
class Spawner;
}

namespace tools
{

/// Paints the generated world's tiles by the ground rules (tools/GroundRules): four texture layers
/// ("rock", "grass", "snow", "gravel") with a splat map from each tile's heights and the road, then
/// grass and pines placed by the rules of two spawners: "Forest" away from the road and "Road
/// Verge" beside it. The road is laid after the planting, so the verge's trees and grass are
/// cleared again (TerrainHelper::ClearSpawns on the verge spawner alone) and its emptied
/// prototypes dropped: nothing grows within kTreeClearance (trees) or kGrassClearance (grass) of the
/// road's middle line.
class TilePainter
{
public:
    /// Texels per tile side of the splat map and of the grass grid, and grass texels per patch.
    static constexpr int kSplatResolution = 128;
    static constexpr int kDetailResolution = 128;
    static constexpr int kDetailResolutionPerPatch = 16;
    /// Prototype names of what the forest and the verge plant.
    static constexpr const char* kForestTree = "pine";
    static constexpr const char* kForestGrass = "grass";
    static constexpr const char* kVergeTree = "pine (road verge)";
    static constexpr const char* kVergeGrass = "grass (road verge)";

    /// The spawners live in `engine` (the thread's own), the road is its middle line in world space.
    TilePainter(engine::Engine& engine, std::vector<engine::Vector3> route);

    /// Paints `terrain`, whose object (in the painter's engine, uniquely named) stands at its world
    /// corner. False with a reason when clearing the verge failed.
    bool Paint(engine::Terrain& terrain, std::string& error) const;

private:
    void PaintSplatAndGrass(engine::Terrain& terrain) const;
    void PlantTrees(engine::Terrain& terrain) const;
    bool ClearVerge(engine::Terrain& terrain, std::string& error) const;

    std::vector<engine::Vector3> m_route;
    Veldra::Spawner* m_verge = nullptr;
};

} // namespace tools
