/*
 * Builds the free-roam weather in one pass. Build registers the sounds, creates the global weather
 * object and fills in its rain and snow settings, then attaches the weather to the camera and sets
 * two interiors over the road. Each shower setting that varies is a curve or gradient over 0 to 1,
 * from its clear-weather value to its full-shower value. An interior is placed by walking the
 * road's points to a distance, which yields a position and a heading. Nothing is kept here between
 * calls; the created objects hold the state.
 */
#include "content/levels/FreeRoamWeather.h"

#include "content/audio/WeatherSounds.h"
#include "environment/HalvornGlobalWeather.h"
#include "environment/InteriorWeatherController.h"
#include "environment/VeldraConstants.h"
#include "environment/WeatherCameraBody.h"
#include "platform/engine/Engine.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/math/Quaternion.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/MeshShape.h"

#include <cmath>
#include <memory>
#include <string>

namespace content
{
namespace
{
using engine::AnimationCurve;
using engine::Color;
using engine::ColorGradient;
using engine::Vector3;
constexpr float kRadToDeg = 57.2957795f;

// A straight line over 0 to 1, which falls when `full` is the smaller: Rise(1.0f, 0.75f) gives
// 0.875 halfway.
std::shared_ptr<AnimationCurve> Rise(float clear, float full)
{
    return std::make_shared<AnimationCurve>(AnimationCurve::Linear(0.0f, clear, 1.0f, full));
}

// The colour counterpart of Rise, with one key at each end. Each call makes a new gradient, so no
// two settings share one.
std::shared_ptr<ColorGradient> Towards(Color clear, Color full)
{
    return std::make_shared<ColorGradient>(ColorGradient{{0.0f, clear}, {1.0f, full}});
}

/// A grey mountain shower: fog closes in, the light drops, the sky clouds over.
void SetUpRain(Veldra::WeatherSettings& rain)
{
    rain.m_ambientAudio = engine::AudioClipLibrary::Find(WeatherSounds::kRain);
    // The clear ends of the fog colour and density equal LevelLook's defaults (0.74, 0.80, 0.87
    // and 0.0016), so a shower starts from that look without a jump. Change them together, here
    // and in the snow.
    rain.m_fogColor = Towards({0.74f, 0.80f, 0.87f, 1}, {0.52f, 0.56f, 0.60f, 1});
    rain.m_fogDensity = Rise(0.0016f, 0.0065f);
    rain.m_ambientSkyColor = Towards({0.2f, 0.2f, 0.2f, 1}, {0.16f, 0.17f, 0.19f, 1});
    rain.m_ambientIntensity = Rise(1.0f, 0.75f);
    rain.m_newCloudOpacity = Rise(0.0f, 0.85f);
    rain.m_cloudDensity = Rise(0.0f, 0.1f);
    rain.m_cloudDomeBrightness = Rise(1.0f, 0.75f);
    rain.m_weatherParticleAlpha = Rise(0.0f, 0.6f);
    rain.m_windSpeed = 0.55f;
    rain.m_chance = 0.6f;
    rain.m_minWaitTime = 25.0f;
    rain.m_maxWaitTime = 90.0f;
    rain.m_durationMinWaitTime = 40.0f;
    rain.m_durationMaxWaitTime = 90.0f;
}

/// A snow flurry: white haze and brighter, flatter light.
void SetUpSnow(Veldra::WeatherSettings& snow)
{
    snow.m_ambientAudio = engine::AudioClipLibrary::Find(WeatherSounds::kSnow);
    snow.m_fogColor = Towards({0.74f, 0.80f, 0.87f, 1}, {0.86f, 0.88f, 0.92f, 1});
    snow.m_fogDensity = Rise(0.0016f, 0.008f);
    snow.m_ambientSkyColor = Towards({0.2f, 0.2f, 0.2f, 1}, {0.3f, 0.31f, 0.34f, 1});
    // Ambient intensity and cloud density are not set for snow, so they keep the values the
    // settings object came with.
    snow.m_newCloudOpacity = Rise(0.0f, 0.9f);
    snow.m_cloudDomeBrightness = Rise(1.0f, 0.8f);
    snow.m_weatherParticleAlpha = Rise(0.0f, 0.9f);
    snow.m_windSpeed = 0.4f;
    snow.m_chance = 0.35f;
    snow.m_minWaitTime = 40.0f;
    snow.m_maxWaitTime = 120.0f;
    snow.m_durationMinWaitTime = 30.0f;
    snow.m_durationMaxWaitTime = 70.0f;
}

/// The point `metres` along `road` and the road's heading there; false past its end.
bool PointAlong(const std::vector<Vector3>& road, float metres, Vector3& point, Vector3& heading)
{
    float walked = 0.0f;
    for (std::size_t i = 1; i < road.size(); ++i)
    {
        const Vector3 a = road[i - 1], b = road[i];
        const float step = Vector3::Distance(a, b);
        // Skipping zero-length steps keeps repeated points from causing a division by zero below.
        // With points 10 m apart and `metres` at 52, the sixth step is taken with 50 walked, so f
        // is 0.2.
        if (step > 0.0f && walked + step >= metres)
        {
            const float f = (metres - walked) / step;
            point = a + (b - a) * f;
            // The height difference is dropped, so an interior on a slope turns with the road but
            // stands upright.
            heading = Vector3{b.x - a.x, 0.0f, b.z - a.z}.Normalized();
            return true;
        }
        walked += step;
    }
    // Also reached for a road of no points or one; `point` and `heading` are then left untouched.
    return false;
}

// `at` is where the interior begins along the road, not its middle. Width and height are the clear
// space inside; the walls and roof are added outside it.
struct InteriorShape
{
    const char* name;
    float at, length, width, height;
    Color color;
    engine::AudioReverbPreset inside;
};

// `centre` is relative to `parent`. Only the visible child is scaled; the part with the collider
// stays unscaled, so `size` is not applied to the collider twice.
void AddSolid(engine::Engine& engine, engine::SceneObject& parent, const char* name, Vector3 centre, Vector3 size,
              Color color)
{
    engine::SceneObject* part = engine.CreateObject(name, &parent);
    part->Node().SetLocalPosition(centre);
    auto* box = part->AddComponent<engine::BoxCollider>();
    box->SetSize(size);
    engine::SceneObject* look = engine.CreateObject("Shape", part);
    look->Node().SetLocalScale(size);
    auto* mesh = look->AddComponent<engine::MeshShape>();
    mesh->SetKind(engine::MeshKind::Box);
    mesh->SetColor(color);
}

/// Two walls and a roof over the road, and the zone that fills them.
void BuildInterior(engine::Engine& engine, engine::SceneObject& fixtures, const std::vector<Vector3>& road,
                   const InteriorShape& shape)
{
    Vector3 middle, heading;
    if (!PointAlong(road, shape.at + shape.length * 0.5f, middle, heading))
        return;
    engine::SceneObject* root = engine.CreateObject(shape.name, &fixtures);
    root->Node().SetPosition(middle);
    // Yaw is 0 along +z and 90 along +x, which lines the root's local z up with the road. That is
    // why every length below goes in z.
    root->Node().SetRotation(engine::Quaternion::Euler(0.0f, std::atan2(heading.x, heading.z) * kRadToDeg, 0.0f));
    constexpr float kWall = 0.6f;
    // Puts the inner wall faces exactly at half the width: for a width of 10 the wall centre is at
    // 5.3 and its inner face at 5.0.
    const float side = shape.width * 0.5f + kWall * 0.5f;
    // The walls reach below the road so a slope across it leaves no gap.
    AddSolid(engine, *root, "Left Wall", {-side, shape.height * 0.5f - 1.0f, 0}, {kWall, shape.height + 2.0f, shape.length},
             shape.color);
    AddSolid(engine, *root, "Right Wall", {side, shape.height * 0.5f - 1.0f, 0}, {kWall, shape.height + 2.0f, shape.length},
             shape.color);
    // The roof's underside is at the clear height, where the walls end, and it spans their outer
    // faces: 11.2 across for a width of 10.
    AddSolid(engine, *root, "Roof", {0, shape.height + kWall * 0.5f, 0}, {shape.width + 2 * kWall, kWall, shape.length},
             shape.color);

    // The zone covers just the clear space, from road level up to the roof's underside.
    engine::SceneObject* zoneObject = engine.CreateObject("Interior Zone", root);
    zoneObject->Node().SetLocalPosition({0, shape.height * 0.5f, 0});
    Veldra::WeatherCameraBody::PlaceZone(*zoneObject);
    auto* zone = zoneObject->AddComponent<Veldra::InteriorWeatherController>();
    zone->TriggerSize({shape.width, shape.height, shape.length});
    zone->m_interiorAudioRevertPreset = shape.inside;
    // Rain and snow stop on the roof and walls, and on the ground around.
    zone->m_collideLayers = 1u;
}
} // namespace

void FreeRoamWeather::Build(engine::Engine& engine, engine::Camera& camera, const std::vector<Vector3>& road)
{
    // Must come first, since the rain, snow and wind clips are looked up in the library below.
    WeatherSounds::Register();
    engine::SceneObject* object = engine.CreateObject(std::string(Veldra::VeldraConstants::veldraWeatherObject));
    auto* weather = object->AddComponent<Veldra::HalvornGlobalWeather>();
    // Both settings objects are dereferenced at once, so the component must own them by the time
    // AddComponent returns.
    SetUpRain(*weather->m_rainWeatherSettings);
    SetUpSnow(*weather->m_snowWeatherSettings);
    weather->m_windAudioClip = engine::AudioClipLibrary::Find(WeatherSounds::kWind);
    weather->WindSpeed(0.2f);
    weather->WindDirection(0.15f);

    Veldra::WeatherCameraBody::Attach(camera);
    const InteriorShape shapes[] = {
        {kShedName, kShedAt, 14.0f, 10.0f, 6.5f, {0.45f, 0.32f, 0.22f, 1}, engine::AudioReverbPreset::Room},
        {kTunnelName, kTunnelAt, 30.0f, 10.0f, 7.0f, {0.42f, 0.42f, 0.44f, 1},
         engine::AudioReverbPreset::StoneCorridor},
    };
    engine::SceneObject* fixtures = engine.CreateObject(kFixturesName);
    // Each interior is tested against the road on its own, by its middle: a 100 m road gets the
    // shed (45 + 7 = 52) but not the tunnel (420 + 15 = 435).
    for (const InteriorShape& shape : shapes)
        BuildInterior(engine, *fixtures, road, shape);
}

} // namespace content
