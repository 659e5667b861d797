#pragma once

#include "environment/WeatherCurrentSettings.h"
#include "environment/WeatherPostFXSceneSettings.h"
#include "environment/WeatherSettings.h"
#include "platform/engine/Application.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/math/Color.h"
#include "platform/engine/math/Vector3.h"
#include "platform/engine/math/Vector4.h"

#include <memory>

namespace engine
{
class AudioClip;
class AudioSource;
class CloudLayer;
class SceneNode;
class SceneObject;
} // namespace engine

namespace Veldra
{

/// The world's weather, one per scene on the object "Veldra Weather": rain and snow that come and
/// go (on request, or as showers drawn from their settings' chance and wait times), wind, extra fog
/// and the cloud layer. Every frame it blends the current values (`CurrentSettings`) from the
/// scene's own values towards the rain or snow settings by how strongly it falls, writes fog and
/// ambient light into the render settings, drives the particle objects "Veldra Rain Particles" and
/// "Veldra Snow Particles", the ambient loops and the sky's cloud material.
///
/// A second instance destroys itself at creation.
class HalvornGlobalWeather : public engine::Component
{
public:
    HalvornGlobalWeather();

    /// The instance of the current engine's scenes: the one recorded, else the one on "Veldra
    /// Weather", else null (never created here).
    static HalvornGlobalWeather* Instance();
    /// The transform of the player: the first enabled camera on an active object (whatever its
    /// tag), or null when there is none.
    static engine::SceneNode* GetPlayer();

    // ---- Settings records ----
    std::shared_ptr<WeatherSettings> m_rainWeatherSettings = std::make_shared<WeatherSettings>();
    std::shared_ptr<WeatherSettings> m_snowWeatherSettings = std::make_shared<WeatherSettings>();
    /// The values in force now.
    WeatherCurrentSettings CurrentSettings;
    /// The scene's own image-effect and wind values, blended towards while weather fades out.
    WeatherPostFXSceneSettings CurrentScenePostFXSettings;

    // ---- Rain and snow ----
    /// Whether rain, and snow, may fall at all (photo mode's switches).
    bool m_enableRain = true;
    bool m_enableSnow = true;
    /// Whether showers start by themselves from the settings' chance and wait times.
    bool m_randomWeather = true;
    /// Seconds a shower takes to reach full strength, and to die away.
    float m_transitionSeconds = 4.0f;
    /// True while rain falls (starting, full or dying away counts until it has stopped).
    bool IsRaining() const { return m_rainTarget > 0.0f; }
    bool IsSnowing() const { return m_snowTarget > 0.0f; }
    /// How strongly it rains / snows now, 0..1.
    float RainStrength() const { return m_rainStrength; }
    float SnowStrength() const { return m_snowStrength; }
    /// Starts rain (stopping snow); nothing while rain is disabled or the weather is off.
    void PlayRain();
    void StopRain();
    /// Starts snow (stopping rain); nothing while snow is disabled or the weather is off.
    void PlaySnow();
    void StopSnow();
    /// Switches the weather on or off; off stops rain and snow at once and hides their effects.
    void SetWeatherStatus(bool enabled);
    /// Whether the weather's effects are switched off.
    bool IsWeatherFXDisabled() const { return m_disableWeatherFX; }

    // ---- Wind ----
    /// Wind speed, 0 and above (the settings' scale; 1 is a gale, negative is stored as 0), and
    /// direction in turns (0 blows towards +z, 0.25 towards +x; any value, read modulo 1).
    float WindSpeed() const { return m_windSpeed; }
    void WindSpeed(float speed);
    float WindDirection() const { return m_windDirection; }
    void WindDirection(float direction);
    /// The wind as a world vector in metres per second (up to 20 m/s at speed 1), taking gusts of
    /// falling weather into account.
    engine::Vector3 WindVector() const;

    // ---- Additional fog (added on top of the weather's) ----
    /// Metres by which the fog's start and end move closer.
    void AdditionalFogDistance(float distance) { m_additionalFogDistance = distance; }
    float AdditionalFogDistance() const { return m_additionalFogDistance; }
    /// Added to the exponential fog density.
    void AdditionalFogDensity(float density) { m_additionalFogDensity = density; }
    float AdditionalFogDensity() const { return m_additionalFogDensity; }
    /// Blended into the fog colour by its alpha.
    void AdditionalFogColor(engine::Color color) { m_additionalFogColor = color; }
    engine::Color AdditionalFogColor() const { return m_additionalFogColor; }

    // ---- Clouds (set by the cloud profile in a fixed order; drawn on the sky) ----
    void EnableClouds(bool on) { m_enableClouds = on; }
    void CloudHeight(int height) { m_cloudHeight = height; }
    void CloudAmbientColor(engine::Color color) { m_cloudAmbientColor = color; }
    void CloudScale(float scale) { m_cloudScale = scale; }
    void CloudOffset(float offset) { m_cloudOffset = offset; }
    void CloudBrightness(float brightness) { m_cloudBrightness = brightness; }
    void CloudFade(float fade) { m_cloudFade = fade; }
    void CloudTilingAndWind(engine::Vector4 value) { m_cloudTilingAndWind = value; }
    void CloudOpacity(engine::Vector4 value) { m_cloudOpacity = value; }
    void CloudRotationSpeedLow(float speed) { m_cloudRotationSpeedLow = speed; }
    void CloudRotationSpeedMiddle(float speed) { m_cloudRotationSpeedMiddle = speed; }
    void CloudRotationSpeedFar(float speed) { m_cloudRotationSpeedFar = speed; }

    bool m_enableClouds = true;
    int m_cloudHeight = 50;
    engine::Color m_cloudAmbientColor{0, 0, 0, 0};
    float m_cloudScale = 5.0f;
    float m_cloudOffset = 50.0f;
    float m_cloudBrightness = 1.0f;
    float m_cloudFade = 250.0f;
    engine::Vector4 m_cloudTilingAndWind{1.5f, 1.0f, 1.0f, -16.0f};
    engine::Vector4 m_cloudOpacity{0.2f, 1.0f, 0.45f, 0.75f};
    float m_cloudRotationSpeedLow = 0.3f;
    float m_cloudRotationSpeedMiddle = 0.2f;
    float m_cloudRotationSpeedFar = 0.1f;

    float m_windSpeed = 0.15f;
    float m_windDirection = 0.0f;
    /// Loop whose volume follows the wind speed; none: the wind is not heard.
    std::shared_ptr<const engine::AudioClip> m_windAudioClip;

    // ---- Rain and snow particles ("Veldra Rain Particles", "Veldra Snow Particles") ----
    /// Drops and flakes a second at full strength.
    float m_rainParticlesPerSecond = 5000.0f;
    float m_snowParticlesPerSecond = 1400.0f;
    /// Edge of the square above the camera that they fall from, metres, and its height over it.
    float m_particleArea = 28.0f;
    float m_particleHeight = 14.0f;

    /// Drives the weather by `seconds` of game time (the per-frame handler calls it).
    void Step(float seconds);

    /// Everything the weather changes as it runs or is told to: a shower under way, its timers,
    /// the wind, the extra fog and the scene look it blends from.
    struct State
    {
        bool disableWeatherFX = false;
        float rainTarget = 0.0f;
        float snowTarget = 0.0f;
        float rainStrength = 0.0f;
        float snowStrength = 0.0f;
        float nextShowerSeconds = -1.0f;
        float showerEndsSeconds = -1.0f;
        float windSpeed = 0.0f;
        float windDirection = 0.0f;
        float additionalFogDistance = 0.0f;
        float additionalFogDensity = 0.0f;
        engine::Color additionalFogColor{0, 0, 0, 0};
        engine::RenderSettings sceneRender;
        bool wroteRenderSettings = false;
    };
    State SaveState() const;
    /// Puts the weather back as `state` had it and shows it at once (render settings, particles,
    /// sound), with no blending from what it did in between.
    void RestoreState(const State& state);

protected:
    void OnCreated() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    void StepShowers(float seconds);
    void StepStrengths(float seconds);
    void UpdateCurrentValues();
    void ApplyToScene();
    void ApplyToClouds();
    void CreateParticles();
    void ApplyToParticles();
    void ApplyToAudio();
    engine::AudioSource* AmbientSource(engine::Ref<engine::AudioSource>& slot, const char* name,
                                       const std::shared_ptr<const engine::AudioClip>& clip);

    static engine::Ref<HalvornGlobalWeather> m_instance;

    bool m_disableWeatherFX = false;
    float m_rainTarget = 0.0f;
    float m_snowTarget = 0.0f;
    float m_rainStrength = 0.0f;
    float m_snowStrength = 0.0f;
    float m_nextShowerSeconds = -1.0f; ///< < 0: not drawn yet
    float m_showerEndsSeconds = -1.0f; ///< < 0: no timed shower
    float m_additionalFogDistance = 0.0f;
    float m_additionalFogDensity = 0.0f;
    engine::Color m_additionalFogColor{0, 0, 0, 0};
    /// The scene's own fog and ambient light, blended from while weather is in force.
    engine::RenderSettings m_sceneRender;
    bool m_wroteRenderSettings = false;
    engine::Ref<engine::CloudLayer> m_cloudLayer;
    engine::Ref<engine::SceneObject> m_rainParticles;
    engine::Ref<engine::SceneObject> m_snowParticles;
    engine::Ref<engine::AudioSource> m_rainAudio;
    engine::Ref<engine::AudioSource> m_snowAudio;
    engine::Ref<engine::AudioSource> m_windAudio;
};

} // namespace Veldra
