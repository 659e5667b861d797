#pragma once

#include "platform/engine/math/AnimationCurve.h"
#include "platform/engine/math/ColorGradient.h"

#include <cstdint>
#include <memory>

namespace engine
{
class AudioClip;
class Image;
} // namespace engine

namespace Veldra
{

class HalvornGlobalWeather;

/// Which channel of the noise mask a weather kind reads.
enum class ChannelSelection : std::int32_t
{
    R = 0,
    G = 1,
    B = 2,
    A = 3,
};

/// How one kind of weather (rain or snow) looks and sounds, as curves and gradients over its
/// strength (0 none .. 1 full), plus when it comes and how long it lasts. The global weather keeps
/// one for rain and one for snow. Curves, gradients, the clip and the mask are shared assets: a copy
/// of the record shares them. A new record holds no assets and every number 0.
struct WeatherSettings
{
    using Curve = std::shared_ptr<engine::AnimationCurve>;
    using Gradient = std::shared_ptr<engine::ColorGradient>;

    ChannelSelection m_channelSelection = ChannelSelection::R;
    /// Loop played while it falls.
    std::shared_ptr<const engine::AudioClip> m_ambientAudio;
    std::shared_ptr<const engine::Image> m_noiseMask;
    Gradient m_fogColor;
    Curve m_fogStartDistance;
    Curve m_fogEndDistance;
    Curve m_fogDensity;
    Curve m_skyboxExposure;
    Gradient m_skyboxTint;
    Curve m_skyboxAtmosphereThickness;
    Curve m_skyboxSkyboxFogHeight;
    Curve m_skyboxSkyboxFogGradient;
    Gradient m_sunColor;
    Curve m_sunIntensity;
    Curve m_fXTemerature;
    Curve m_fXTint;
    Gradient m_fXColorFilter;
    Curve m_fXBloomIntensity;
    Curve m_fXVignetteIntensity;
    /// Wind speed while it falls, 0..1.
    float m_windSpeed = 0.0f;
    Curve m_ambientIntensity;
    Gradient m_ambientSkyColor;
    Gradient m_ambientEquatorColor;
    Gradient m_ambientGroundColor;
    /// Chance 0..1 that a shower starts when its wait ends.
    float m_chance = 0.0f;
    /// Seconds between showers, drawn between these.
    float m_minWaitTime = 0.0f;
    float m_maxWaitTime = 0.0f;
    /// Seconds a shower lasts, drawn between these.
    float m_durationMinWaitTime = 0.0f;
    float m_durationMaxWaitTime = 0.0f;
    Curve m_volumetricDepthExtent;
    Curve m_volumetricGlobalAnisotropy;
    Curve m_volumetricGlobalProbeDimmer;
    Curve m_fogHeight;
    Curve m_cloudDomeBrightness;
    Curve m_cloudDensity;
    Curve m_cloudThickness;
    Curve m_cloudSpeed;
    Curve m_newCloudOpacity;
    Curve m_weatherParticleAlpha;

    /// Copies every field of `settings` into the global weather's rain (`isRain`) or snow settings,
    /// sharing the assets. Nothing when either is missing.
    static void Load(const std::shared_ptr<WeatherSettings>& settings, HalvornGlobalWeather* globalWeather,
                     bool isRain);
    /// The reverse copy: the global weather's rain or snow settings into `settings`.
    static void Save(const std::shared_ptr<WeatherSettings>& settings, HalvornGlobalWeather* globalWeather,
                     bool isRain);
};

} // namespace Veldra
