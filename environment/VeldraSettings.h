#pragma once

#include "environment/VeldraConstants.h"
#include "platform/engine/math/Color.h"

#include <cstdint>
#include <string>

namespace Veldra
{

/// The toolkit's settings record. It belongs to the authoring environment; the game only ever
/// sees the defaults of a new one, and `VeldraUtils::GetVeldraSettings()` yields none at all.
struct VeldraSettings
{
    /// Number of terrain tiles along x (>= 1).
    int m_tilesX = 1;
    /// Number of terrain tiles along z (>= 1).
    int m_tilesZ = 1;
    /// Edge length of one tile.
    VeldraConstants::EnvironmentSize m_currentSize = VeldraConstants::EnvironmentSize::Is2048MetersSq;
    /// Hardware class the world is made for.
    VeldraConstants::EnvironmentTarget m_currentEnvironment = VeldraConstants::EnvironmentTarget::Desktop;
    /// Divisor applied to the tile size (1 = full size).
    float m_currentSizeDivisor = 1.0f;
    /// Size preset chosen for a new world.
    VeldraConstants::EnvironmentSizePreset m_targeSizePreset = VeldraConstants::EnvironmentSizePreset::Large;
    /// Workflow used to create a world; 1 is the world designer.
    int m_creationWorkflow = 1;
    /// Default memory limit in bytes for caching terrain tiles (4 GiB); below it an unneeded tile is cached.
    std::int64_t m_terrainUnloadMemoryTreshold = 4294967296;
    /// Authoring default of the floating-point fix threshold, in world units.
    int m_FPFDefaultThreshold = 5000;
    /// Whether new worlds get underwater effects.
    bool m_enableUnderwaterEffects = true;
    /// Whether new worlds get ambient audio.
    bool m_enableAmbientAudio = true;
    /// Whether new worlds get post processing.
    bool m_enablePostProcessing = true;
    /// Whether new worlds get the location manager.
    bool m_enableLocationManager = true;
    /// Whether new worlds get the loading screen.
    bool m_enableLoadingScreen = true;
    /// Whether the toolkit's tooltips are shown.
    bool m_showTooltips = true;
    /// Template name of the player placed in a new world.
    std::string m_currentPlayerTemplateName = "FPSController";
    /// Colour of the authoring tools' action buttons (RGBA 0..1).
    engine::Color m_actionButtonColor{0.4666667f, 0.6666667f, 0.2352941f, 1.0f};

    /// The colour of the action buttons.
    engine::Color GetActionButtonColor() const { return m_actionButtonColor; }
};

} // namespace Veldra
