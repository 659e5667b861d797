#include "world/stitching/StitchedBorders.h"

#include "world/stitching/TerrainStitching.h"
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
    return tile.m_stitchedEastBorder;
}

void StitchShownTile(TerrainScene& tile, engine::Terrain& terrain, bool shownAgain)
{
    for (StitchDirection direction : kStitchOrder)
        if (shownAgain || !StitchedBorder(tile, direction))
            TerrainHelper::TryStitch(&terrain, direction, 1, 0.01f);
}

void ClearStitchedBorders(TerrainScene& tile)
{
    const TerrainLoaderManager* manager = TerrainLoaderManager::GetInstanceWithoutCreation();
    const std::shared_ptr<TerrainScene> self = tile.weak_from_this().lock();
    for (StitchDirection direction : kStitchOrder)
    {
        StitchedBorder(tile, direction) = false;
        if (manager && self)
            if (const auto neighbour = manager->TryGetNeighbor(self, direction))
                StitchedBorder(*neighbour, TerrainHelper::Opposite(direction)) = false;
    }
}

} // namespace Veldra
