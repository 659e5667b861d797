/*
 * Runs weather particle effects in a simulated engine and checks when they emit, which camera they
 * measure their distance from, and how interior zones and wind change the rain and snow. An effect
 * compares distances only at intervals, so the tests move something and then step past the longest
 * wait before looking. The first three tests use a single effect from MakeEffect. The last one
 * sets up the whole weather object and reads the settings of the particle systems found by name.
 */
#include "environment/HV_VFX_Manager.h"
#include "environment/HV_VFX_Snow_Controller.h"
#include "environment/HalvornGlobalWeather.h"
#include "environment/InteriorWeatherController.h"
#include "environment/WeatherCameraBody.h"
#include "platform/engine/physics/RigidBody.h"
#include "platform/engine/physics/SphereCollider.h"
#include "platform/engine/render/Camera.h"
#include "platform/particles/ParticleSystem.h"
#include "support/EngineTest.h"
#include "world/streaming/VeldraGlobal.h"

namespace Veldra
{
namespace
{
using engine::ParticleSystem;
using engine::Vector3;

class WeatherParticlesTest : public testing_support::EngineTest
{
protected:
    engine::Camera* MakeCamera(Vector3 at)
    {
        engine::SceneObject* object = Make("Main Camera");
        object->SetTag("MainCamera");
        object->Node().SetPosition(at);
        return object->AddComponent<engine::Camera>();
    }
    /// An effect `RenderDistance` 100 m, 100 m from the origin along x.
    HV_VFX_Manager* MakeEffect()
    {
        engine::SceneObject* object = Make("Effect");
        object->Node().SetPosition({100, 0, 0});
        object->AddComponent<ParticleSystem>();
        auto* effect = object->AddComponent<HV_VFX_Manager>();
        effect->RenderDistance = 100.0f;
        return effect;
    }
    // Both conditions are needed, since a particle system can be playing while its emission is
    // switched off.
    static bool Emitting(const HV_VFX_Manager& effect)
    {
        const auto* particles = effect.Object().GetComponent<ParticleSystem>();
        return particles->IsPlaying() && particles->settings.emissionEnabled;
    }
};

TEST_F(WeatherParticlesTest, AnEffectPlaysOnlyCloserThanItsRenderDistance)
{
    engine::Camera* camera = MakeCamera({0, 0, 0}); // exactly 100 m away
    HV_VFX_Manager* effect = MakeEffect();
    E().Step();
    EXPECT_FALSE(Emitting(*effect)) << "exactly at the render distance counts as too far";
    // From x = 10 the effect at x = 100 is 90 m away, inside the limit. From x = -10, further
    // down, it is 110 m away and must stop.
    camera->Node().SetPosition({10, 0, 0});
    // 30 * 0.15 s is 4.5 s, so 5 s is certain to include a check whatever wait the effect is in.
    E().StepSeconds(5.0); // more than the longest wait, 30 ticks of 0.15 s
    EXPECT_TRUE(Emitting(*effect));
    camera->Node().SetPosition({-10, 0, 0});
    E().StepSeconds(5.0);
    EXPECT_FALSE(Emitting(*effect));
}

TEST_F(WeatherParticlesTest, ACameraThatNeverMovesNeverReevaluates)
{
    engine::Camera* camera = MakeCamera({50, 0, 0});
    HV_VFX_Manager* effect = MakeEffect();
    E().Step();
    EXPECT_TRUE(Emitting(*effect)) << "the first evaluation, at initialisation";
    // The effect moves away; the camera stays where it was at initialisation.
    effect->Node().SetPosition({500, 0, 0});
    // The effect is now 450 m from the camera and more than two of the longest waits pass, yet it
    // keeps emitting, because only a moved camera leads to a new distance check.
    E().StepSeconds(10.0);
    EXPECT_TRUE(Emitting(*effect));
    // One metre of camera movement is enough to bring on the check, which then finds 449 m.
    camera->Node().SetPosition({51, 0, 0});
    E().StepSeconds(5.0);
    EXPECT_FALSE(Emitting(*effect));
}

TEST_F(WeatherParticlesTest, WithoutTheGlobalObjectEffectsUseTheEnginesMainCameraAndWithItItsCamera)
{
    const struct
    {
        const char* name;
        bool global;
    } cases[] = {{"no global object", false}, {"global object", true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        MakeEngine();
        // This camera is 4900 m from the effect and the near one below is 10 m from it, so whether
        // the effect emits tells which camera it used.
        engine::Camera* far = MakeCamera({5000, 0, 0});
        if (c.global)
        {
            engine::Camera* near = MakeCamera({90, 0, 0});
            // MakeCamera tags every camera "MainCamera". Without this line there would be two
            // candidates for the engine's main camera, and the near one could be picked without
            // going through the global object.
            near->Object().SetTag("Untagged");
            Make("Veldra Global")->AddComponent<VeldraGlobal>()->m_mainCamera = near;
        }
        HV_VFX_Manager* effect = MakeEffect();
        E().Step();
        // Expected in both cases, so the flag does not tell whether the camera came from the
        // global object.
        EXPECT_TRUE(effect->m_veldraGlobalCameraExists);
        EXPECT_EQ(Emitting(*effect), c.global) << "the global object's camera is near, the engine's far";
        (void)far;
    }
}

TEST_F(WeatherParticlesTest, ZonesSwitchRainCollisionAndWindBendsTheSnow)
{
    // Starts well away from the origin, where the sheds are placed, so that the camera enters each
    // zone by moving.
    engine::Camera* camera = MakeCamera({0, 0, 100});
    WeatherCameraBody::Attach(*camera);
    auto* weather = Make("Veldra Weather")->AddComponent<HalvornGlobalWeather>();
    // Random weather could change the conditions during the many steps below and disturb the snow
    // checks at the end.
    weather->m_randomWeather = false;
    const struct
    {
        const char* name;
        bool switchesParticles;
    } cases[] = {{"switching", true}, {"reverb only", false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        engine::SceneObject* shed = Make("Shed");
        WeatherCameraBody::PlaceZone(*shed);
        auto* zone = shed->AddComponent<InteriorWeatherController>();
        zone->m_enableWeatherParticleColliders = c.switchesParticles;
        zone->m_colliderQuality = ParticleCollisionQuality::Medium;
        // A mask with only bit 6 set, which is 64, so the later comparison shows that the zone's
        // own layers were handed to the rain.
        zone->m_collideLayers = 1u << 6;
        E().Step();
        // Held by reference, so the checks after each move read the current settings and not a
        // copy from before the zone was entered.
        const auto& rain = E().FindObject("Veldra Rain Particles")->GetComponent<ParticleSystem>()->settings;
        const auto& snow = E().FindObject("Veldra Snow Particles")->GetComponent<ParticleSystem>()->settings;
        camera->Node().SetPosition({0, 0, 0});
        // Entering and leaving take effect while frames run, not at the moment the position is
        // set.
        E().StepFrames(3);
        EXPECT_EQ(rain.collision.enabled, c.switchesParticles);
        EXPECT_EQ(snow.collision.enabled, c.switchesParticles);
        if (c.switchesParticles)
        {
            EXPECT_EQ(rain.collision.quality, engine::ParticleCollisionQuality::Medium);
            EXPECT_EQ(rain.collision.collidesWith, 1u << 6);
        }
        camera->Node().SetPosition({0, 0, 100});
        E().StepFrames(3);
        EXPECT_FALSE(rain.collision.enabled);
        // The next shed goes to the same place, so this one has to be gone first or two zones
        // would overlap.
        E().Destroy(shed);
        E().Step();
    }

    weather->WindSpeed(0.5f);
    weather->WindDirection(0.25f); // towards +x
    weather->PlaySnow();
    // Waits out the whole transition and half a second more, so that the snow and its wind are
    // measured once they have settled.
    E().StepSeconds(weather->m_transitionSeconds + 0.5);
    const auto* snow = E().FindObject("Veldra Snow Particles")->GetComponent<HV_VFX_Snow_Controller>();
    EXPECT_GT(snow->SnowWindDir.x, 1.0f);
    EXPECT_NEAR(snow->SnowWindDir.z, 0.0f, 1e-3f);
    const auto& settings = snow->Object().GetComponent<ParticleSystem>()->settings;
    EXPECT_TRUE(settings.velocityOverLifetime.enabled);
    // In world space the wind keeps its direction however the snow object itself is turned.
    EXPECT_EQ(settings.velocityOverLifetime.space, engine::ParticleSimulationSpace::World);
    EXPECT_EQ(settings.velocityOverLifetime.velocity, snow->SnowWindDir);
    EXPECT_GT(snow->Object().GetComponent<ParticleSystem>()->ParticleCount(), 100) << "it snows";
}

} // namespace
} // namespace Veldra
