/*
 * Turns tile names into grid coordinates and finds tile records by them through a map built on
 * demand. FindTileRecord asks the shared index, which rebuilds itself when the storage's list
 * differs from the one it last read, then looks up the packed key. Names that give no coordinates
 * stay out of the map.
 */
#include "world/stitching/TileCoordinates.h"

#include "platform/engine/Engine.h"
#include "world/streaming/TerrainScene.h"
#include "world/streaming/TerrainSceneStorage.h"

namespace Veldra
{

std::optional<TileCoordinates> TileCoordinatesOf(const std::string& name)
{
    TileCoordinates tile;
    if (!name.starts_with("Terrain_") || !TerrainScene::GetCoords(name, tile.x, tile.z))
        return std::nullopt;
    return tile;
}

TileCoordinates NeighbourOf(TileCoordinates tile, StitchDirection direction)
{
    switch (direction)
    {
    case StitchDirection::North:
        return {tile.x, tile.z + 1};
    case StitchDirection::South:
        return {tile.x, tile.z - 1};
    case StitchDirection::West:
        return {tile.x - 1, tile.z};
    case StitchDirection::East:
        return {tile.x + 1, tile.z};
    }
    return tile;
}

std::shared_ptr<TerrainScene> FindTileRecord(const TerrainLoaderManager& manager, TileCoordinates tile)
{
    if (!manager.TerrainSceneStorage())
        return nullptr;
    return manager.GetEngine().Services().Get<TileIndex>().Find(*manager.TerrainSceneStorage(), tile);
}

std::uint64_t TileIndex::Key(TileCoordinates tile)
{
    // Each coordinate goes through uint32 first: z = -1 becomes 0xFFFFFFFF and stays in the low
    // half, so (1, -1) gives 0x00000001FFFFFFFF. Widened directly, its sign bits would overwrite
    // x.
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(tile.x)) << 32) |
           static_cast<std::uint32_t>(tile.z);
}

void TileIndex::Rebuild(const TerrainSceneStorage& storage)
{
    m_byCoordinates.clear();
    for (const auto& record : storage.m_terrainScenes)
        if (const std::optional<TileCoordinates> tile = TileCoordinatesOf(record->GetTerrainName()))
            m_byCoordinates.emplace(Key(*tile), record); // the first record of a tile wins
    m_tiles = storage.m_terrainScenes.data();
    m_count = storage.m_terrainScenes.size();
    m_first = m_count > 0 ? storage.m_terrainScenes.front() : nullptr;
}

std::shared_ptr<TerrainScene> TileIndex::Find(const TerrainSceneStorage& storage, TileCoordinates tile)
{
    const auto& tiles = storage.m_terrainScenes;
    // The first record tells a new list from an old one whose address and size it happens to
    // reuse.
    if (m_tiles != tiles.data() || m_count != tiles.size() ||
        (m_count > 0 && m_first.lock() != tiles.front()))
        Rebuild(storage);
    const auto found = m_byCoordinates.find(Key(tile));
    // The map does not own the records, so one released since the rebuild comes back as null.
    return found != m_byCoordinates.end() ? found->second.lock() : nullptr;
}

} // namespace Veldra
