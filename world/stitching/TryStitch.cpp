#include "platform/engine/SceneObject.h"
#include "platform/engine/physics/Terrain.h"
#include "world/stitching/StitchedBorders.h"
#include "world/stitching/TerrainStitching.h"
#include "world/stitching/TileCoordinates.h"
#include "world/streaming/TerrainScene.h"

namespace Veldra
{
namespace
{
/// The record of the tile `terrain` belongs to: by the coordinates in its name, else the record
/// that shows it. Never by its position alone, which would have to undo the floating origin and
/// after a shift could name the tile next door.
std::shared_ptr<TerrainScene> TileRecordOf(const TerrainLoaderManager& manager,
                                           const engine::Terrain& terrain)
{
    if (const std::optional<TileCoordinates> coordinates = TileCoordinatesOf(terrain.Object().Name()))
        return FindTileRecord(manager, *coordinates);
    for (const auto& tile : manager.TerrainSceneStorage()->m_terrainScenes)
        if (tile->m_terrainObj == &terrain.Object())
            return tile;
    // A terrain that is not named as a tile: its centre, back in unshifted world space.
    const engine::Vector3 corner = terrain.Position();
    const engine::Vector3 size = terrain.Size();
    const Vector3Double centre{corner.x + size.x * 0.5, corner.y + size.y * 0.5, corner.z + size.z * 0.5};
    return manager.GetTerrainSceneAtPosition(centre + manager.GetOrigin());
}
} // namespace

bool TerrainHelper::TryStitch(engine::Terrain* terrain, StitchDirection direction, int extraSeamSize, float maxDifference)
{
    if (!terrain)
        return false;
    engine::Terrain* neighbour = GetTerrainNeighbor(terrain, direction);
    if (neighbour)
        StitchTerrainHeightmaps(terrain, neighbour, extraSeamSize, maxDifference);
    const bool stitched = neighbour != nullptr;

    // Flags only in a streamed world: a manager whose storage holds tiles.
    const TerrainLoaderManager* manager = TerrainLoaderManager::GetInstanceWithoutCreation();
    if (!manager || !TerrainLoaderManager::HasDynamicLoadedTerrains())
        return stitched;
    if (const std::shared_ptr<TerrainScene> tile = TileRecordOf(*manager, *terrain))
    {
        StitchedBorder(*tile, direction) = stitched;
        if (const std::shared_ptr<TerrainScene> other = NeighbourRecord(*manager, *tile, direction))
            StitchedBorder(*other, Opposite(direction)) = stitched;
    }
    return stitched;
}

} // namespace Veldra
