#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/physics/Terrain.h"
#include "world/stitching/TerrainStitching.h"
#include "world/stitching/TileCoordinates.h"

#include <optional>

namespace Veldra
{
namespace
{
/// A terrain's footprint in world space.
struct Footprint
{
    float minX, maxX, minZ, maxZ;
};

Footprint FootprintOf(const engine::Terrain& terrain)
{
    const engine::Vector3 corner = terrain.Position();
    const engine::Vector3 size = terrain.Size();
    return {corner.x, corner.x + size.x, corner.z, corner.z + size.z};
}

/// Whether `b` shares `a`'s edge on that side exactly and overlaps `a` along it (touching counts
/// as meeting, a shared corner alone does not).
bool Continues(const Footprint& a, const Footprint& b, StitchDirection direction)
{
    const bool meets = b.minX <= a.maxX && b.maxX >= a.minX && b.minZ <= a.maxZ && b.maxZ >= a.minZ;
    const bool overlapsAlongX = b.maxX > a.minX && b.minX < a.maxX;
    const bool overlapsAlongZ = b.maxZ > a.minZ && b.minZ < a.maxZ;
    switch (direction)
    {
    case StitchDirection::North:
        return meets && b.minZ == a.maxZ && overlapsAlongX;
    case StitchDirection::South:
        return meets && b.maxZ == a.minZ && overlapsAlongX;
    case StitchDirection::West:
        return meets && b.maxX == a.minX && overlapsAlongZ;
    case StitchDirection::East:
        return meets && b.minX == a.maxX && overlapsAlongZ;
    }
    return false;
}
} // namespace

StitchDirection TerrainHelper::Opposite(StitchDirection direction)
{
    switch (direction)
    {
    case StitchDirection::North:
        return StitchDirection::South;
    case StitchDirection::South:
        return StitchDirection::North;
    case StitchDirection::West:
        return StitchDirection::East;
    case StitchDirection::East:
        return StitchDirection::West;
    }
    return direction;
}

engine::Terrain* TerrainHelper::GetTerrainNeighbor(engine::Terrain* terrain, StitchDirection direction)
{
    if (!terrain)
        return nullptr;
    // Tiles are compared by their grid coordinates: after an origin shift their float edges may
    // differ in the last place. A tile's distant stand-in has another resolution and is skipped,
    // its samples do not line up with the tile's.
    const std::optional<TileCoordinates> tile = TileCoordinatesOf(terrain->Object().Name());
    const Footprint footprint = FootprintOf(*terrain);
    for (engine::Terrain* other : terrain->GetEngine().Live<engine::Terrain>())
    {
        if (other == terrain || other->Resolution() != terrain->Resolution())
            continue;
        const std::optional<TileCoordinates> otherTile =
            tile ? TileCoordinatesOf(other->Object().Name()) : std::nullopt;
        const bool neighbour = tile && otherTile ? *otherTile == NeighbourOf(*tile, direction)
                                                 : Continues(footprint, FootprintOf(*other), direction);
        if (neighbour)
            return other;
    }
    return nullptr;
}

} // namespace Veldra
