#pragma once

#include "world/streaming/TerrainScene.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Veldra
{

/// The streamed world as authored: its tiles and the streaming switches. Persisted as a JSON data
/// file next to the tile files (docs/tile-format.md); tile paths in it are relative to that file.
class TerrainSceneStorage
{
public:
    bool m_terrainLoadingEnabled = true;
    bool m_colliderOnlyLoading = false;
    int m_terrainTilesX = 1;
    int m_terrainTilesZ = 1;
    /// Edge length of a tile, world units.
    int m_terrainTilesSize = 0;
    bool m_useFloatingPointFix = false;
    bool m_hasWorldMap = false;
    float m_worldMaprelativeSize = 0.5f;
    float m_worldMapRelativeHeightmapPixels = 1.0f;
    int m_worldMapPreviewHeightmapResolution = 2049;
    float m_worldMapPreviewRange = 1024.0f;
    float m_worldMapPreviewTerrainHeight = 1024.0f;
    /// The tiles in authored order.
    std::vector<std::shared_ptr<TerrainScene>> m_terrainScenes;
    bool m_deactivateRuntimePlayer = false;
    bool m_deactivateRuntimeLighting = false;
    bool m_deactivateRuntimeAudio = false;
    bool m_deactivateRuntimeWeather = false;
    bool m_deactivateRuntimeWater = false;
    bool m_deactivateRuntimeScreenShotter = false;

    /// Reads a storage file; nothing (with the reason) when it is missing or malformed.
    static std::shared_ptr<TerrainSceneStorage> Load(const std::filesystem::path& path, std::string& error);
    /// Writes the storage; tile paths are stored relative to the file's folder when under it.
    bool Save(const std::filesystem::path& path, std::string& error) const;
};

} // namespace Veldra
