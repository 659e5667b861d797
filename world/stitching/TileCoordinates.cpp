#include "world/stitching/TileCoordinates.h"

#include "world/streaming/TerrainLoaderManager.h"
#include "world/streaming/TerrainScene.h"

namespace Veldra
{

std::optional<TileCoordinates> TileCoordinatesOf(const std::string& name)
{
    TileCoordinates tile;
    if (!name.starts_with("Terrain_") || !TerrainScene::GetCoords(name, tile.x, tile.z))
        return std::nullopt;
    return tile;
}

std::shared_ptr<TerrainScene> FindTileRecord(const TerrainLoaderManager& manager, TileCoordinates tile)
{
    if (!manager.TerrainSceneStorage())
        return nullptr;
    for (const auto& record : manager.TerrainSceneStorage()->m_terrainScenes)
        if (TileCoordinatesOf(record->GetTerrainName()) == tile)
            return record;
    return nullptr;
}

} // namespace Veldra
