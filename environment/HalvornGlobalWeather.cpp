/*
 * Runs the weather from two strengths, one for rain and one for snow. Callers and the shower timer
 * set only targets; Step moves the strengths towards them, blends CurrentSettings from the scene's
 * own look, then writes the result to the render settings, clouds, particles and audio. The order
 * matters because the outputs read CurrentSettings. m_wroteRenderSettings records whether the live
 * render settings hold the weather's values or the scene's, so that the weather never samples its
 * own output as the scene's look.
 */
#include "environment/HalvornGlobalWeather.h"

#include "environment/HV_VFX_Snow_Controller.h"
#include "environment/InteriorWeatherController.h"
#include "environment/VeldraConstants.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/CloudLayer.h"
#include "platform/particles/ParticleSystem.h"
#include "world/streaming/VeldraGlobal.h"

#include <algorithm>
#include <cmath>

namespace Veldra
{

// Shared by all instances: set by OnCreated or by the lookup in Instance, and cleared when the
// recorded instance is destroyed.
engine::Ref<HalvornGlobalWeather> HalvornGlobalWeather::m_instance;

namespace
{
constexpr float kTwoPi = 6.28318531f;
/// Metres per second of wind at speed 1.
constexpr float kGaleMetresPerSecond = 20.0f;

float Lerp(float a, float b, float t)
{
    // The share t is not clamped, so a value above 1 overshoots b.
    return a + (b - a) * t;
}

engine::Color Lerp(engine::Color a, engine::Color b, float t)
{
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

/// The curve's value at `strength` blended over `base` by the strength; `base` without a curve.
float Blend(float base, const WeatherSettings::Curve& curve, float strength)
{
    // Strength counts twice: it picks the point on the curve and the share of the result. With
    // base 0.01 and a curve giving 0.05 at strength 0.5, the outcome is 0.03.
    return curve ? Lerp(base, curve->Evaluate(strength), strength) : base;
}

engine::Color Blend(engine::Color base, const WeatherSettings::Gradient& gradient, float strength)
{
    return gradient ? Lerp(base, gradient->Evaluate(strength), strength) : base;
}

/// Moves `value` towards `target` by at most `step`.
float MoveTowards(float value, float target, float step)
{
    // The min and max stop the move at the target: 0.9 towards 1 with a step of 0.2 gives 1, not
    // 1.1.
    return value < target ? std::min(value + step, target) : std::max(value - step, target);
}
} // namespace

HalvornGlobalWeather::HalvornGlobalWeather() = default;

HalvornGlobalWeather* HalvornGlobalWeather::Instance()
{
    if (HalvornGlobalWeather* known = m_instance.Get())
        return known;
    engine::Engine* engine = engine::Engine::Current();
    if (!engine)
        return nullptr;
    // The search by name runs only while no instance is recorded; a hit is stored, so later calls
    // return early.
    if (engine::SceneObject* object = engine->FindObject(VeldraConstants::veldraWeatherObject))
        if (auto* weather = object->GetComponent<HalvornGlobalWeather>())
        {
            m_instance = weather;
            return weather;
        }
    return nullptr;
}

engine::SceneNode* HalvornGlobalWeather::GetPlayer()
{
    engine::Engine* engine = engine::Engine::Current();
    if (!engine)
        return nullptr;
    for (engine::Camera* camera : engine->Live<engine::Camera>())
        if (camera->Object().ActiveInHierarchy())
            return &camera->Node();
    return nullptr;
}

void HalvornGlobalWeather::OnCreated()
{
    // Instance may already have recorded this very object through its lookup, so only a different
    // recorded instance makes this one a duplicate.
    if (m_instance && m_instance.Get() != this)
    {
        // Returning here keeps the duplicate from replacing the recorded instance or creating a
        // second set of particle objects.
        GetEngine().Destroy(this);
        return;
    }
    m_instance = this;
    // Gives CurrentSettings the scene's look from the start, before the first Step computes it.
    const engine::RenderSettings& render = GetEngine().App().Render();
    CurrentSettings.m_fogColor = render.fogColor;
    CurrentSettings.m_fogDensity = render.fogDensity;
    CurrentSettings.m_fogStart = render.fogStartDistance;
    CurrentSettings.m_fogEnd = render.fogEndDistance;
    CurrentSettings.m_skyAmbient = render.ambientLight;
    CurrentSettings.m_intensityAmbient = render.ambientIntensity;
    CurrentScenePostFXSettings.m_windSpeed = m_windSpeed;
    CreateParticles();
}

void HalvornGlobalWeather::OnDestroyed()
{
    // A duplicate being destroyed must not clear the record of the instance that stays.
    if (m_instance.Get() == this)
        m_instance.Reset();
}

void HalvornGlobalWeather::PlayRain()
{
    if (!m_enableRain || m_disableWeatherFX)
        return;
    // Only targets change here, so snow dies away over the transition while rain builds up.
    // Clearing the other target keeps the two from both being called for.
    m_snowTarget = 0.0f;
    m_rainTarget = 1.0f;
}

void HalvornGlobalWeather::StopRain()
{
    m_rainTarget = 0.0f;
    // Ends the shower's timer too; left running, it would hold back the next wait in StepShowers
    // until it ran out.
    m_showerEndsSeconds = -1.0f;
}

void HalvornGlobalWeather::PlaySnow()
{
    if (!m_enableSnow || m_disableWeatherFX)
        return;
    m_rainTarget = 0.0f;
    m_snowTarget = 1.0f;
}

void HalvornGlobalWeather::StopSnow()
{
    m_snowTarget = 0.0f;
    m_showerEndsSeconds = -1.0f;
}

void HalvornGlobalWeather::SetWeatherStatus(bool enabled)
{
    // Set before the effects are refreshed below, because ApplyToParticles and ApplyToAudio read
    // it.
    m_disableWeatherFX = !enabled;
    // Switching on only lifts the block: the targets stay as they are, and rain or snow must be
    // asked for or drawn again.
    if (enabled)
        return;
    StopRain();
    StopSnow();
    // The strengths are zeroed directly because the targets alone would let the weather fade out
    // over the transition time.
    m_rainStrength = m_snowStrength = 0.0f;
    ApplyToParticles();
    ApplyToAudio();
}

void HalvornGlobalWeather::WindSpeed(float speed)
{
    m_windSpeed = std::max(0.0f, speed);
}

void HalvornGlobalWeather::WindDirection(float direction)
{
    // Stored without wrapping; sine and cosine in WindVector make 1.25 turns blow the same way as
    // 0.25.
    m_windDirection = direction;
}

engine::Vector3 HalvornGlobalWeather::WindVector() const
{
    const float angle = m_windDirection * kTwoPi;
    // Uses the blended speed, not the one set by WindSpeed, so a new setting shows only after
    // UpdateCurrentValues. A blended speed of 0.5 at direction 0.25 gives 10 m/s along +x.
    const float speed = CurrentSettings.m_windSpeed * kGaleMetresPerSecond;
    return {std::sin(angle) * speed, 0.0f, std::cos(angle) * speed};
}

void HalvornGlobalWeather::OnFrame()
{
    Step(GetEngine().Time().deltaTime);
}

void HalvornGlobalWeather::Step(float seconds)
{
    // With no time passed nothing is updated, so a paused game keeps its weather as it stands.
    if (seconds <= 0.0f)
        return;
    // While the weather leaves the render settings alone they are the scene's own, which photo
    // mode or the level may change; the weather blends from the latest of them.
    if (!m_wroteRenderSettings)
        m_sceneRender = GetEngine().App().Render();
    // Showers set the targets, the strengths follow them, and the blended values follow the
    // strengths. The three outputs come last because they read those values, including the wind.
    StepShowers(seconds);
    StepStrengths(seconds);
    UpdateCurrentValues();
    ApplyToScene();
    ApplyToParticles();
    ApplyToAudio();
}

HalvornGlobalWeather::State HalvornGlobalWeather::SaveState() const
{
    // The values are matched to State by position, so this list must keep the order in which State
    // declares its members. Many neighbours are floats, and a swapped pair would still compile.
    return {m_disableWeatherFX,     m_rainTarget,
            m_snowTarget,           m_rainStrength,
            m_snowStrength,         m_nextShowerSeconds,
            m_showerEndsSeconds,    m_windSpeed,
            m_windDirection,        m_additionalFogDistance,
            m_additionalFogDensity, m_additionalFogColor,
            m_sceneRender,          m_wroteRenderSettings};
}

void HalvornGlobalWeather::RestoreState(const State& state)
{
    m_disableWeatherFX = state.disableWeatherFX;
    m_rainTarget = state.rainTarget;
    m_snowTarget = state.snowTarget;
    m_rainStrength = state.rainStrength;
    m_snowStrength = state.snowStrength;
    m_nextShowerSeconds = state.nextShowerSeconds;
    m_showerEndsSeconds = state.showerEndsSeconds;
    m_windSpeed = state.windSpeed;
    m_windDirection = state.windDirection;
    m_additionalFogDistance = state.additionalFogDistance;
    m_additionalFogDensity = state.additionalFogDensity;
    m_additionalFogColor = state.additionalFogColor;
    m_sceneRender = state.sceneRender;
    m_wroteRenderSettings = state.wroteRenderSettings;
    // If the weather was in force, its look is computed again from the restored strengths and
    // scene values. Otherwise the saved scene look is written back, which removes any fog or light
    // the weather has applied since.
    if (m_wroteRenderSettings)
    {
        UpdateCurrentValues();
        ApplyToScene();
    }
    else
        GetEngine().App().Render() = m_sceneRender;
    ApplyToParticles();
    ApplyToAudio();
}

void HalvornGlobalWeather::StepShowers(float seconds)
{
    if (!m_randomWeather || m_disableWeatherFX)
        return;
    engine::RandomSource& random = GetEngine().Random();
    // Zero or more means a timed shower is running. It is counted down here, and no new wait is
    // drawn until it has ended.
    if (m_showerEndsSeconds >= 0.0f)
    {
        m_showerEndsSeconds -= seconds;
        if (m_showerEndsSeconds < 0.0f)
        {
            // Both are stopped because the timer does not record which kind is falling.
            StopRain();
            StopSnow();
        }
        return;
    }
    if (IsRaining() || IsSnowing())
        return; // asked for by hand: it lasts until stopped
    // Rain and snow take turns to try; the first whose chance comes up falls.
    const bool rainTurn = random.Value() < 0.5f;
    const std::shared_ptr<WeatherSettings>& settings =
        rainTurn ? m_rainWeatherSettings : m_snowWeatherSettings;
    if (!settings)
        return;
    // One timer serves both kinds. The wait comes from the range of the kind whose turn it is when
    // no wait is set, and the kind whose turn it is when the wait runs out decides chance and
    // duration.
    if (m_nextShowerSeconds < 0.0f)
        m_nextShowerSeconds = random.Range(settings->m_minWaitTime, settings->m_maxWaitTime);
    m_nextShowerSeconds -= seconds;
    if (m_nextShowerSeconds >= 0.0f)
        return;
    // Cleared before the chance is tried, so a failed try leads to a fresh wait. With a chance of
    // 0.3, a draw of 0.45 starts nothing.
    m_nextShowerSeconds = -1.0f;
    if (random.Value() >= settings->m_chance)
        return;
    rainTurn ? PlayRain() : PlaySnow();
    // PlayRain and PlaySnow may refuse when their kind is disabled, so a duration is set only if
    // something started. It is kept at 0 or above, because a negative one would mean no timed
    // shower and the weather would not be stopped by the timer.
    if (IsRaining() || IsSnowing())
        m_showerEndsSeconds =
            std::max(0.0f, random.Range(settings->m_durationMinWaitTime, settings->m_durationMaxWaitTime));
}

void HalvornGlobalWeather::StepStrengths(float seconds)
{
    // A transition of 4 s and a frame of 0.02 s give a step of 0.005, or 200 frames from none to
    // full. A transition of zero or less jumps in one step and avoids the division.
    const float step = m_transitionSeconds > 0.0f ? seconds / m_transitionSeconds : 1.0f;
    m_rainStrength = MoveTowards(m_rainStrength, m_rainTarget, step);
    m_snowStrength = MoveTowards(m_snowStrength, m_snowTarget, step);
}

void HalvornGlobalWeather::UpdateCurrentValues()
{
    // The stronger kind supplies the settings, with rain winning a tie. When one replaces the
    // other in a full cross-fade, the change of record comes near the middle, where both stand at
    // about 0.5.
    const bool rain = m_rainStrength >= m_snowStrength;
    const float s = rain ? m_rainStrength : m_snowStrength;
    // Stands in for a missing settings record. It has to live as long as the reference w, which
    // may be bound to it.
    const WeatherSettings empty;
    const WeatherSettings& w = rain ? (m_rainWeatherSettings ? *m_rainWeatherSettings : empty)
                                    : (m_snowWeatherSettings ? *m_snowWeatherSettings : empty);
    // Blending starts from the stored scene look, not the live render settings. Those already hold
    // the previous frame's blend, and starting from them would add the weather up frame after
    // frame.
    const engine::RenderSettings& scene = m_sceneRender;
    WeatherCurrentSettings& c = CurrentSettings;
    c.m_fogColor = Blend(scene.fogColor, w.m_fogColor, s);
    c.m_fogDensity = Blend(scene.fogDensity, w.m_fogDensity, s);
    c.m_fogStart = Blend(scene.fogStartDistance, w.m_fogStartDistance, s);
    c.m_fogEnd = Blend(scene.fogEndDistance, w.m_fogEndDistance, s);
    c.m_skyAmbient = Blend(scene.ambientLight, w.m_ambientSkyColor, s);
    c.m_intensityAmbient = Blend(scene.ambientIntensity, w.m_ambientIntensity, s);
    c.m_cloudDensity = Blend(0.0f, w.m_cloudDensity, s);
    c.m_cloudOpacity = Blend(0.0f, w.m_newCloudOpacity, s);
    c.m_cloudDomeBrightness = Blend(1.0f, w.m_cloudDomeBrightness, s);
    // Each loop follows its own strength, not the stronger one, so both are heard during a
    // cross-fade.
    c.m_rainAudioVolume = m_rainStrength;
    c.m_snowAudioVolume = m_snowStrength;
    // Weather can raise the wind but not lower it. A set speed of 0.15 and a weather speed of 0.6
    // give 0.375 at half strength, while a set speed of 0.8 stays 0.8.
    c.m_windSpeed = Lerp(m_windSpeed, std::max(m_windSpeed, w.m_windSpeed), s);
    const WeatherPostFXSceneSettings& p = CurrentScenePostFXSettings;
    c.m_fxBloomIntensity = Blend(p.m_fxBloomIntensity, w.m_fXBloomIntensity, s);
    c.m_fxTemperature = Blend(p.m_fxTemperature, w.m_fXTemerature, s);
    c.m_fxTint = Blend(p.m_fxTint, w.m_fXTint, s);
    c.m_fxVignetteIntensity = Blend(p.m_fxVignetteIntensity, w.m_fXVignetteIntensity, s);
    c.m_fxColorFilter = Blend(p.m_fxColorFilter, w.m_fXColorFilter, s);
}

void HalvornGlobalWeather::ApplyToScene()
{
    engine::RenderSettings& render = GetEngine().App().Render();
    const bool weather = m_rainStrength > 0.0f || m_snowStrength > 0.0f;
    // Extra fog counts even in fair weather, so it alone is enough to take over the render
    // settings.
    const bool extraFog =
        m_additionalFogDistance != 0.0f || m_additionalFogDensity != 0.0f || m_additionalFogColor.a > 0.0f;
    if (!weather && !extraFog)
    {
        // Written back once, on the change to fair weather. Doing it on later frames would undo
        // changes made to the settings by others.
        if (m_wroteRenderSettings)
            render = m_sceneRender; // the weather has passed: the scene's own look comes back
        m_wroteRenderSettings = false;
    }
    else
    {
        const WeatherCurrentSettings& c = CurrentSettings;
        render.fog = m_sceneRender.fog || weather || extraFog;
        render.fogColor = Lerp(c.m_fogColor, m_additionalFogColor, m_additionalFogColor.a);
        // The blend above mixes alpha along with the colour, so it is set back to opaque.
        render.fogColor.a = 1.0f;
        render.fogDensity = std::max(0.0f, c.m_fogDensity + m_additionalFogDensity);
        // Start and end move by the same distance but are limited separately. With start 20, end
        // 100 and a distance of 150, the start stops at 0 and the end at 1, so the range never
        // shrinks to nothing or turns round.
        render.fogStartDistance = std::max(0.0f, c.m_fogStart - m_additionalFogDistance);
        render.fogEndDistance =
            std::max(render.fogStartDistance + 1.0f, c.m_fogEnd - m_additionalFogDistance);
        render.ambientLight = c.m_skyAmbient;
        render.ambientIntensity = c.m_intensityAmbient;
        // From now on Step leaves m_sceneRender alone, until the fair-weather branch above clears
        // the flag.
        m_wroteRenderSettings = true;
    }
    ApplyToClouds();
}

void HalvornGlobalWeather::ApplyToClouds()
{
    engine::CloudLayer* layer = m_cloudLayer.Get();
    // The layer is made on first use, as a child of the weather object, and made again if the
    // reference no longer finds one.
    if (!layer)
    {
        engine::SceneObject* object = GetEngine().CreateObject("Veldra Clouds", &Object());
        layer = object->AddComponent<engine::CloudLayer>();
        m_cloudLayer = layer;
    }
    layer->SetEnabled(m_enableClouds && !m_disableWeatherFX);
    const WeatherCurrentSettings& c = CurrentSettings;
    // The first opacity is the fair-weather cover; falling weather closes the sky towards the
    // settings' own cloud opacity.
    layer->coverage = std::clamp(std::max(m_cloudOpacity.x, c.m_cloudOpacity + c.m_cloudDensity), 0.0f, 1.0f);
    layer->opacity = std::clamp(m_cloudOpacity.y, 0.0f, 1.0f);
    // Black counts as not set, whatever its alpha. The default colour of the record is black, so
    // it gets the grey-blue shade below.
    const bool ambientSet = m_cloudAmbientColor.r + m_cloudAmbientColor.g + m_cloudAmbientColor.b > 0.0f;
    layer->shadeColor = ambientSet ? m_cloudAmbientColor : engine::Color{0.55f, 0.6f, 0.7f, 1.0f};
    // In fair weather the second factor is 1, which leaves the profile's brightness as it is.
    layer->brightness = std::max(0.0f, m_cloudBrightness * c.m_cloudDomeBrightness);
    layer->height = static_cast<float>(std::max(1, m_cloudHeight));
    layer->scale = std::max(0.1f, m_cloudScale);
    // The default fade of 250 gives 0.1; values below 25 or above 1250 meet the limits.
    layer->horizonFade = std::clamp(m_cloudFade / 2500.0f, 0.01f, 0.5f);
    // The pattern drifts with the wind, the lowest layer's rotation speed setting its pace.
    const engine::Vector3 wind = WindVector();
    // The offset adds up frame by frame, so a change of wind bends the drift without making the
    // pattern jump. At 3 m/s, a rotation speed of 0.3 and a frame of 0.02 s, it moves by 0.00018.
    const float pace = m_cloudRotationSpeedLow * GetEngine().Time().deltaTime * 0.01f;
    layer->offset.x += wind.x * pace;
    layer->offset.y += wind.z * pace;
}

engine::AudioSource* HalvornGlobalWeather::AmbientSource(engine::Ref<engine::AudioSource>& slot,
                                                         const char* name,
                                                         const std::shared_ptr<const engine::AudioClip>& clip)
{
    if (engine::AudioSource* source = slot.Get())
        return source;
    // No object is made without a clip. The next call tries again, so a clip supplied later still
    // gets its source.
    if (!clip)
        return nullptr;
    engine::SceneObject* object = GetEngine().CreateObject(name, &Object());
    auto* source = object->AddComponent<engine::AudioSource>();
    source->SetClip(clip);
    source->SetLoop(true);
    source->SetSpatial(false);
    // Starts silent; ApplyToAudio sets the real volume straight after.
    source->SetVolume(0.0f);
    slot = source;
    return source;
}

void HalvornGlobalWeather::ApplyToAudio()
{
    // The slot is a reference, so a source made by AmbientSource is stored in the member itself
    // and found again on the next call.
    const struct
    {
        engine::Ref<engine::AudioSource>& slot;
        const char* name;
        std::shared_ptr<const engine::AudioClip> clip;
        float volume;
    } loops[] = {
        {m_rainAudio, "Veldra Rain Audio",
         m_rainWeatherSettings ? m_rainWeatherSettings->m_ambientAudio : nullptr,
         CurrentSettings.m_rainAudioVolume},
        {m_snowAudio, "Veldra Snow Audio",
         m_snowWeatherSettings ? m_snowWeatherSettings->m_ambientAudio : nullptr,
         CurrentSettings.m_snowAudioVolume},
        {m_windAudio, "Veldra Wind Audio", m_windAudioClip,
         m_disableWeatherFX ? 0.0f : CurrentSettings.m_windSpeed},
    };
    for (const auto& loop : loops)
    {
        engine::AudioSource* source = AmbientSource(loop.slot, loop.name, loop.clip);
        if (!source)
            continue;
        // The clamp is needed because wind speed has no upper limit.
        source->SetVolume(std::clamp(loop.volume, 0.0f, 1.0f));
        // Play and Stop are called only on a change of state, so a loop already sounding is not
        // restarted each frame.
        if (loop.volume > 0.0f && !source->IsPlaying())
            source->Play();
        else if (loop.volume <= 0.0f && source->IsPlaying())
            source->Stop();
    }
}

namespace
{
/// A weather particle system falling from a square above the camera, in world space so drops keep
/// falling where they were as the camera moves. Silent until the weather calls for it.
engine::SceneObject* MakeFall(engine::Engine& engine, engine::SceneObject& parent, const char* name, float speed,
                              float lifetime, float size, engine::Color color)
{
    engine::SceneObject* object = engine.CreateObject(name, &parent);
    object->SetLayer(11); // "HV_VFX"
    // Forward points down: particles start along the object's forward axis.
    object->Node().SetRotation(engine::Quaternion::Euler(90.0f, 0.0f, 0.0f));
    auto* particles = object->AddComponent<engine::ParticleSystem>();
    engine::ParticleSystemSettings& s = particles->settings;
    s.playOnAwake = false;
    s.looping = true;
    s.simulationSpace = engine::ParticleSimulationSpace::World;
    s.startSpeed = speed;
    s.startLifetime = lifetime;
    s.startSize = size;
    s.startColor = color;
    s.coneAngle = 4.0f;
    // Rain at its default 5000 drops a second, each living 1.5 s, keeps about 7500 alive, just
    // under this limit. A higher rate or a longer life needs a higher limit.
    s.maxParticles = 8000;
    s.rateOverTime = 0.0f;
    s.emissionEnabled = false;
    return object;
}
} // namespace

void HalvornGlobalWeather::CreateParticles()
{
    // Speed times lifetime gives the fall: about 24 m for rain and 14.4 m for snow. From the
    // default 14 m above the camera, snow just reaches eye level, so raising m_particleHeight
    // calls for a longer lifetime.
    m_rainParticles = MakeFall(GetEngine(), Object(), InteriorWeatherController::kRainParticlesName, 16.0f, 1.5f,
                               0.05f, {0.82f, 0.86f, 0.92f, 0.6f});
    m_snowParticles = MakeFall(GetEngine(), Object(), InteriorWeatherController::kSnowParticlesName, 1.6f, 9.0f,
                               0.15f, {0.96f, 0.97f, 1.0f, 0.9f});
    // This component also marks the object as snow for ApplyToParticles, which then hands it the
    // wind instead of setting the velocity itself.
    m_snowParticles->AddComponent<HV_VFX_Snow_Controller>();
}

void HalvornGlobalWeather::ApplyToParticles()
{
    const engine::Camera* camera = VeldraGlobal::FindMainCamera();
    const engine::Vector3 wind = WindVector();
    const struct
    {
        engine::SceneObject* object;
        float strength;
        float perSecond;
        float drift; ///< share of the wind the particles move with
    } falls[] = {
        {m_rainParticles.Get(), m_rainStrength, m_rainParticlesPerSecond, 0.25f},
        {m_snowParticles.Get(), m_snowStrength, m_snowParticlesPerSecond, 0.6f},
    };
    for (const auto& fall : falls)
    {
        if (!fall.object)
            continue;
        auto* particles = fall.object->GetComponent<engine::ParticleSystem>();
        if (!particles)
            continue;
        // Switched-off weather is treated as strength 0, which ends emission and stops the system
        // below.
        const float strength = m_disableWeatherFX ? 0.0f : fall.strength;
        engine::ParticleSystemSettings& s = particles->settings;
        s.emissionEnabled = strength > 0.0f;
        s.rateOverTime = strength * fall.perSecond;
        s.shapeBoxSize = {m_particleArea, m_particleArea, 0.0f};
        if (camera)
        {
            // Upwind of the camera, so what drifts on the wind falls around it.
            const engine::Vector3 eye = camera->Node().Position();
            // The time to fall to camera height times the share of wind taken. Rain gets 14 / 16 *
            // 0.25, about 0.22 s, or 0.66 m upwind in a 3 m/s wind; snow gets 5.25 s, or 15.75 m.
            // The lower bound of 1 keeps a tiny start speed from giving a huge lead.
            const float lead = m_particleHeight / std::max(1.0f, particles->settings.startSpeed) * fall.drift;
            fall.object->Node().SetPosition(eye + engine::Vector3{-wind.x * lead, m_particleHeight, -wind.z * lead});
        }
        if (strength > 0.0f && !particles->IsPlaying())
            particles->Play();
        else if (strength <= 0.0f && particles->IsPlaying())
            particles->Stop();
        // The drift must be the same share used for the lead above, or the fall would no longer
        // centre on the camera.
        if (auto* snow = fall.object->GetComponent<HV_VFX_Snow_Controller>())
            snow->SnowWindDir = wind * fall.drift;
        else
        {
            s.velocityOverLifetime.enabled = true;
            // World space is needed because the object is pitched to face down, and a local
            // velocity would be turned with it.
            s.velocityOverLifetime.space = engine::ParticleSimulationSpace::World;
            s.velocityOverLifetime.velocity = wind * fall.drift;
        }
    }
}

} // namespace Veldra
