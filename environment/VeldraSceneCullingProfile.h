#pragma once

#include "environment/VeldraConstants.h"

#include <array>
#include <string>
#include <string_view>

namespace engine
{
class Engine;
}

namespace Veldra
{

struct VeldraSettings;

/// Shadow classes of scene objects.
enum class ShadowCullingType : std::int32_t
{
    Small = 0,
    Medium = 1,
    Large = 2,
};

/// Per-layer view and shadow distances of a scene. Layers named "HV_Object_Small", "HV_Object_Medium"
/// and "HV_Object_Large" get distances by their class (small things vanish first); every other
/// layer gets 0, which leaves it at the camera's far plane and the light's normal shadow distance.
class VeldraSceneCullingProfile
{
public:
    static constexpr int kLayerCount = 32;

    bool m_applyToEditorCamera = true;
    bool m_realtimeUpdate = true;
    /// Metres per layer; 0: the camera's far plane.
    std::array<float, kLayerCount> m_layerDistances{};
    std::array<std::string, kLayerCount> m_layerNames{};
    /// Metres per layer; 0: the quality settings' shadow distance.
    std::array<float, kLayerCount> m_shadowLayerDistances{};
    float m_additionalCullingDistance = 0.0f;

    /// Class factor of a layer name: 5 small, 3 medium, 1 large; 0 for any other name.
    static float ClassFactor(std::string_view layerName);
    /// round(terrainWidth / (factor x k)), k by target (8 ultra light, 5 mobile, 1.5 desktop, 1
    /// powerful desktop and custom), to the nearest integer with ties to even; 0 for factor 0.
    static float CameraCullingValue(float terrainWidth, VeldraConstants::EnvironmentTarget target, float factor);
    /// round(shadowDistance / factor), ties to even; 0 for factor 0.
    static float ShadowCullingValue(float shadowDistance, float factor);

    /// Rebuilds the view distances from the layer names, the active terrain's width and the target
    /// of `settings` (the defaults of new settings without any). Nothing without the scene's
    /// toolkit profile; every classed layer 0 without a terrain.
    void UpdateCulling(const VeldraSettings* settings);
    /// Rebuilds the shadow distances from the layer names and the quality settings' shadow distance.
    void UpdateShadow();
};

} // namespace Veldra
