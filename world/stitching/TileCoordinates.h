#pragma once

#include "world/streaming/TerrainLoaderManager.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

namespace Veldra
{

class TerrainScene;
class TerrainSceneStorage;

/// A tile's place in the streamed world's grid, as its names carry it ("Terrain_{x}_{z}-...").
/// Whole numbers, so two tiles compare equal whatever the floating origin did to their positions.
struct TileCoordinates
{
    int x = 0;
    int z = 0;
    constexpr bool operator==(const TileCoordinates&) const = default;
};

/// The coordinates in a tile's object or scene name; nothing for a name that is not a tile's.
std::optional<TileCoordinates> TileCoordinatesOf(const std::string& name);
/// The tile next to `tile` in `direction` (North is +z, East +x).
TileCoordinates NeighbourOf(TileCoordinates tile, StitchDirection direction);

/// The manager's record of the tile with these coordinates, or null.
std::shared_ptr<TerrainScene> FindTileRecord(const TerrainLoaderManager& manager, TileCoordinates tile);

/// The streamed world's tile records by their coordinates, for the lookups stitching makes each
/// time a tile shows or goes (a scan of a 64 x 64 world's names took milliseconds). A service of
/// the engine, made again whenever the manager's list of tiles is another one.
class TileIndex
{
public:
    std::shared_ptr<TerrainScene> Find(const TerrainSceneStorage& storage, TileCoordinates tile);

private:
    void Rebuild(const TerrainSceneStorage& storage);
    static std::uint64_t Key(TileCoordinates tile);

    // The list indexed: where its elements lie, how many, and the first record (a new list may
    // reuse the memory of a freed one).
    const void* m_tiles = nullptr;
    std::size_t m_count = 0;
    std::weak_ptr<TerrainScene> m_first;
    std::unordered_map<std::uint64_t, std::weak_ptr<TerrainScene>> m_byCoordinates;
};

} // namespace Veldra
