#pragma once

#include "environment/VeldraConstants.h"

#include <string>

namespace Veldra
{

/// Resolutions a new world's terrains are made with.
struct VeldraDefaults
{
    int m_heightmapResolution = 1025;
    int m_controlTextureResolution = 1024;
    int m_baseMapSize = 1024;
    int m_detailResolution = 1024;
    int m_detailResolutionPerPatch = 32;
};

/// Horizontal offset of a new world's centre, metres.
struct WorldCenterOffset
{
    float x = 0.0f;
    float z = 0.0f;
};

/// What the world creation tool makes: tile size and count, sea level, presets and resolutions.
struct WorldCreationSettings
{
    int m_tileSize = 1024;
    float m_tileHeight = 1000.0f;
    VeldraConstants::EnvironmentSizePreset m_targetSizePreset = VeldraConstants::EnvironmentSizePreset::Large;
    VeldraConstants::EnvironmentTarget m_qualityPreset = VeldraConstants::EnvironmentTarget::Desktop;
    int m_xTiles = 1;
    int m_zTiles = 1;
    float m_seaLevel = 50.0f;
    WorldCenterOffset m_centerOffset;
    bool m_autoSpawnBiome = true;
    VeldraDefaults m_veldraDefaults;

    /// Corrects the resolutions the terrains cannot take (powers of two, limits) and returns one
    /// report line per correction, empty when every value was fine. `isWorldMap` is not used.
    std::string CheckSettings(bool isWorldMap = false);
};

/// The power of two nearest `value` (>= 1); halfway between two, the larger.
int NearestPowerOfTwo(int value);

} // namespace Veldra
