#pragma once

#include "platform/engine/math/Color.h"

namespace Veldra
{

/// The scene's own image-effect and wind values, which weather blends away from and back to
/// (the global weather's `CurrentScenePostFXSettings`).
struct WeatherPostFXSceneSettings
{
    float m_fxBloomIntensity = 0.0f;
    float m_fxTemperature = 0.0f;
    float m_fxTint = 0.0f;
    float m_fxVignetteIntensity = 0.0f;
    engine::Color m_fxColorFilter;
    float m_windSpeed = 0.0f;
    float m_windTurbulence = 0.0f;
    float m_windFrequency = 0.0f;
    float m_windMultiplier = 0.0f;
};

} // namespace Veldra
