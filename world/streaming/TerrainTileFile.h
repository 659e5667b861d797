#pragma once

#include "platform/engine/SceneFile.h"
#include "platform/engine/physics/HeightGrid.h"
#include "platform/engine/physics/TerrainSurface.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Veldra
{

/// Which of a tile's scenes a tile file holds.
enum class TerrainTileKind : std::uint32_t
{
    Regular = 0,
    Impostor = 1,
    Collider = 2,
};

/// The fixed header at the start of every tile file (docs/tile-format.md). All numbers are
/// little-endian; the checksum is zlib's CRC-32 of the `dataLength` bytes after the header.
struct TerrainTileHeader
{
    static constexpr char kMagic[8] = {'R', 'H', 'T', 'I', 'L', 'E', '\r', '\n'};
    static constexpr std::uint32_t kVersion = 3;
    static constexpr std::size_t kSize = 48;
    /// Larger files are refused before anything is allocated.
    static constexpr std::uint64_t kMaxDataLength = 64ull << 20;
    static constexpr std::uint32_t kMaxResolution = 4097;

    std::uint32_t version = kVersion;
    TerrainTileKind kind = TerrainTileKind::Regular;
    float tileSize = 0.0f;        ///< edge length along x and z, metres
    std::uint32_t resolution = 0; ///< height samples per side
    float heightRange = 0.0f;     ///< metres from normalised height 0 to 1
    std::uint64_t dataLength = 0; ///< bytes after the header: heights, surface, the objects' text
    std::uint32_t checksum = 0;
    std::uint32_t heightsLength = 0; ///< bytes of compressed heights at the start of the data
    std::uint32_t surfaceLength = 0; ///< bytes of the compressed surface right after the heights
};

/// What one tile file holds: the terrain's grid and surface and the scene's objects. Every
/// "Terrain" component of the objects takes the grid and the surface (an engine::TerrainPayload).
struct TerrainTileContent
{
    TerrainTileKind kind = TerrainTileKind::Regular;
    engine::HeightGrid grid;
    /// The objects as scene JSON text ({"objects": [...]}).
    std::string objectsText;
    /// Texture layers and splat maps, detail layers, trees; empty for a bare terrain.
    engine::TerrainSurface surface;
};

/// Writes a tile file atomically (temporary file, then rename). False with a reason on failure.
bool WriteTerrainTileFile(const std::filesystem::path& path, const TerrainTileContent& content,
                          std::string& error);
/// Reads and checks a tile file into a scene description whose terrain components carry the grid
/// and the surface.
/// Safe off the main thread. Nothing on failure, with the reason in `error`.
std::optional<engine::SceneDescription> ReadTerrainTileFile(const std::filesystem::path& path,
                                                            std::string& error);
/// Checks and decodes tile file bytes (what ReadTerrainTileFile does after reading the file).
std::optional<engine::SceneDescription> ParseTerrainTile(const std::vector<unsigned char>& bytes,
                                                         std::string& error);
/// Makes scene loads of ".tile" paths use ReadTerrainTileFile. Idempotent.
void RegisterTerrainTileFormat();

} // namespace Veldra
