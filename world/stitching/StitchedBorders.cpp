/*
 * Keeps the stitched flags of tile records in step with their seams. Showing a tile asks for a
 * stitch on each side whose flag is unset; unloading it clears its four flags and, through the
 * tile index, the flag each neighbour holds for the same seam. A seam thus has two flags, one per
 * tile, and both must be cleared together.
 */
#include "world/stitching/StitchedBorders.h"

#include "world/stitching/TerrainStitching.h"
#include "world/stitching/TileCoordinates.h"
#include "world/streaming/TerrainScene.h"

namespace Veldra
{

namespace
{
constexpr StitchDirection kStitchOrder[] = {StitchDirection::East, StitchDirection::West,
                                            StitchDirection::North, StitchDirection::South};
} // namespace

bool& StitchedBorder(TerrainScene& tile, StitchDirection direction)
{
    switch (direction)
    {
    case StitchDirection::North:
        return tile.m_stitchedNorthBorder;
    case StitchDirection::South:
        return tile.m_stitchedSouthBorder;
    case StitchDirection::West:
        return tile.m_stitchedWestBorder;
    case StitchDirection::East:
        break;
    }
    // East breaks out so that the function ends in a return on every path.
    return tile.m_stitchedEastBorder;
}

void StitchShownTile(TerrainScene& tile, engine::Terrain& terrain, bool shownAgain)
{
    for (StitchDirection direction : kStitchOrder)
        if (shownAgain || !StitchedBorder(tile, direction))
            TerrainHelper::TryStitch(&terrain, direction, 1, 0.01f);
}

std::shared_ptr<TerrainScene> NeighbourRecord(const TerrainLoaderManager& manager, const TerrainScene& tile,
                                              StitchDirection direction)
{
    // The manager's own neighbour lookup reads every tile's name; the index answers at once.
    const std::optional<TileCoordinates> coordinates = TileCoordinatesOf(tile.GetTerrainName());
    return coordinates ? FindTileRecord(manager, NeighbourOf(*coordinates, direction)) : nullptr;
}

void ClearStitchedBorders(TerrainScene& tile)
{
    const TerrainLoaderManager* manager = TerrainLoaderManager::GetInstanceWithoutCreation();
    for (StitchDirection direction : kStitchOrder)
    {
        StitchedBorder(tile, direction) = false;
        // Without a manager only the tile's own flags are cleared. With one, clearing (3, 5) on
        // the east also clears the west flag of (4, 5).
        if (manager)
            if (const auto neighbour = NeighbourRecord(*manager, tile, direction))
                StitchedBorder(*neighbour, TerrainHelper::Opposite(direction)) = false;
    }
}

} // namespace Veldra
