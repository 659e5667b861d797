#pragma once

#include <memory>
#include <optional>
#include <string>

namespace Veldra
{

class TerrainLoaderManager;
class TerrainScene;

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

/// The manager's record of the tile with these coordinates, or null.
std::shared_ptr<TerrainScene> FindTileRecord(const TerrainLoaderManager& manager, TileCoordinates tile);

} // namespace Veldra
