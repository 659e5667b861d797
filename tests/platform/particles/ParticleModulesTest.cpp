/*
 * Checks particle behaviour on a simple rain emitter that shoots drops straight down at a known
 * speed, so that expected heights follow from speed and time. Each test starts from the same
 * emitter, changes one group of settings, steps the engine and reads the living particles.
 * Emission, added velocity and collision by layer are covered this way.
 */
#include "platform/engine/SceneNode.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/particles/ParticleSystem.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

namespace
{
using engine::ParticleSimulationSpace;
using engine::ParticleSystem;
using engine::Vector3;

class ParticleModulesTest : public testing_support::EngineTest
{
protected:
    /// Drops falling straight down from 10 m, in world space.
    ParticleSystem* MakeRain()
    {
        engine::SceneObject* object = Make("Rain");
        object->Node().SetPosition({0, 10, 0});
        // Turns the emitter by 90 degrees about x so that it points down; with a cone angle of 0
        // the drops do not spread.
        object->Node().SetRotation(engine::Quaternion::Euler(90, 0, 0));
        auto* rain = object->AddComponent<ParticleSystem>();
        engine::ParticleSystemSettings& s = rain->settings;
        s.simulationSpace = ParticleSimulationSpace::World;
        s.coneAngle = 0.0f;
        s.startSpeed = 10.0f;
        // Longer than a drop is followed in these tests, so none disappears through age and spoils
        // a count or a height.
        s.startLifetime = 3.0f;
        s.rateOverTime = 200.0f;
        return rain;
    }
};

TEST_F(ParticleModulesTest, SwitchedOffEmissionLetsTheLivingLiveOn)
{
    ParticleSystem* rain = MakeRain();
    E().StepSeconds(0.5);
    const int living = rain->ParticleCount();
    // At 200 a second, half a second gives about 100 drops; 50 leaves room and still proves that
    // emission ran.
    ASSERT_GT(living, 50);
    rain->settings.emissionEnabled = false;
    E().StepFrames(3);
    EXPECT_TRUE(rain->IsPlaying());
    EXPECT_EQ(rain->ParticleCount(), living);
}

TEST_F(ParticleModulesTest, AVelocityOverLifetimeCarriesEveryParticle)
{
    ParticleSystem* rain = MakeRain();
    // Continuous emission is off, so the single drop from Emit is the only one to follow.
    rain->settings.rateOverTime = 0.0f;
    rain->Emit(1);
    rain->settings.velocityOverLifetime = {true, ParticleSimulationSpace::World, {4, 0, 0}};
    E().StepSeconds(0.5);
    ASSERT_EQ(rain->ParticleCount(), 1);
    // After 0.5 s the drop is at x = 4 * 0.5 = 2 and y = 10 - 10 * 0.5 = 5.
    const Vector3 p = rain->WorldPosition(rain->Particles()[0]);
    EXPECT_NEAR(p.x, 2.0f, 0.1f) << "4 m/s sideways for half a second";
    EXPECT_NEAR(p.y, 5.0f, 0.2f) << "its own fall goes on";
}

TEST_F(ParticleModulesTest, CollidingDropsEndOnARoofOfTheirLayers)
{
    const struct
    {
        const char* name;
        bool enabled;
        engine::ParticleCollisionQuality quality;
        // A bit mask of layers to collide with. The roof is met by bit 0 and missed by bit 3.
        std::uint32_t layers;
        bool reachTheGround;
    } cases[] = {
        {"no collision", false, engine::ParticleCollisionQuality::High, ~0u, true},
        {"high", true, engine::ParticleCollisionQuality::High, 1u, false},
        {"low", true, engine::ParticleCollisionQuality::Low, 1u, false},
        {"another layer", true, engine::ParticleCollisionQuality::High, 1u << 3, true},
    };
    engine::SceneObject* roof = Make("Roof");
    roof->Node().SetPosition({0, 5, 0});
    roof->AddComponent<engine::BoxCollider>(Vector3{20, 0.3f, 20});
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ParticleSystem* rain = MakeRain();
        rain->settings.collision = {c.enabled, c.quality, c.layers};
        E().StepSeconds(1.5);
        float lowest = 10.0f;
        // Positions can be read directly as world heights because the rain simulates in world
        // space.
        for (const engine::Particle& p : rain->Particles())
            lowest = std::min(lowest, p.position.y);
        // In 1.5 s a free drop falls from 10 to -5, while one stopped by the roof at 5 never gets
        // under 4.5.
        EXPECT_EQ(lowest < 4.5f, c.reachTheGround) << "lowest drop at " << lowest;
        E().Destroy(&rain->Object());
        E().Step();
    }
}

} // namespace
