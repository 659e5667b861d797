/*
 * A plain record of the weather's present fog, sun, sky, cloud, image-effect, sound and wind
 * values, with no logic of its own; every number starts at 0.
 */
#pragma once

#include "platform/engine/math/Color.h"

namespace Veldra
{

/// The weather values in force at this moment (the global weather's `CurrentSettings`).
/// Colours are linear RGBA 0..1; distances in metres.
struct WeatherCurrentSettings
{
    engine::Color m_fogColor;
    float m_fogDensity = 0.0f;
    float m_fogStart = 0.0f;
    float m_fogEnd = 0.0f;
    engine::Color m_sunColor;
    float m_sunIntensity = 0.0f;
    float m_snowHeight = 0.0f;
    // Ambient light is held as three colours, for sky, equator and ground, with one shared
    // intensity below.
    engine::Color m_skyAmbient;
    engine::Color m_equatorAmbient;
    engine::Color m_groundAmbient;
    float m_intensityAmbient = 0.0f;
    float m_skyboxExposure = 0.0f;
    engine::Color m_skyboxTint;
    float m_skyboxAtmosphereThickness = 0.0f;
    float m_skyboxFogHeight = 0.0f;
    float m_skyboxFogGradient = 0.0f;
    float m_cloudDomeBrightness = 0.0f;
    float m_startCloudDomeBrightness = 0.0f;
    float m_cloudDensity = 0.0f;
    float m_cloudThickness = 0.0f;
    float m_cloudSpeed = 0.0f;
    float m_cloudOpacity = 0.0f;
    // The five image-effect fields from here match those of WeatherPostFXSceneSettings, which
    // holds the scene's own values that weather blends back to.
    float m_fxBloomIntensity = 0.0f;
    float m_fxTemperature = 0.0f;
    float m_fxTint = 0.0f;
    float m_fxVignetteIntensity = 0.0f;
    engine::Color m_fxColorFilter;
    float m_rainAudioVolume = 0.0f;
    float m_snowAudioVolume = 0.0f;
    // The four wind fields have counterparts in WeatherPostFXSceneSettings too.
    float m_windSpeed = 0.0f;
    float m_windTurbulence = 0.0f;
    float m_windFrequency = 0.0f;
    float m_windMultiplier = 0.0f;
    // Volumetric fog of the high-definition pipeline.
    float m_hdFogHeight = 0.0f;
    float m_hdFogAnisotropy = 0.0f;
    float m_hdFogLightProbeDimmer = 0.0f;
    float m_hdFogDepthExtent = 0.0f;
};

} // namespace Veldra
