/*
 * Checks how a particle system emits, ages, moves and hands out its particles. Except in the seed
 * test, settings are filled in first and put on a fresh system by MakeSystem, then the engine is
 * stepped or the system is driven directly through Emit and Simulate. Settings built on Quiet have
 * no emission rate and do not start by themselves, so those tests see just the particles they ask
 * for.
 */
#include "platform/engine/SceneNode.h"
#include "platform/engine/SceneObject.h"
#include "platform/particles/ParticleSystem.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>
#include <vector>

using engine::Particle;
using engine::ParticleSimulationSpace;
using engine::ParticleSystem;
using engine::Vector3;

namespace
{

class ParticleSystemTest : public testing_support::EngineTest
{
protected:
    ParticleSystem* MakeSystem(engine::ParticleSystemSettings settings)
    {
        engine::SceneObject* object = Make("Particles");
        auto* system = object->AddComponent<ParticleSystem>();
        system->settings = std::move(settings);
        return system;
    }
    static engine::ParticleSystemSettings Quiet()
    {
        engine::ParticleSystemSettings s;
        s.rateOverTime = 0.0f;
        s.playOnAwake = false;
        return s;
    }
};

struct EmissionCase
{
    const char* name;
    float rate;
    std::vector<engine::ParticleBurst> bursts;
    int maxParticles;
    bool looping;
    float duration;
    int frames; ///< of 1/60 s
    int expected;
};

TEST_F(ParticleSystemTest, EmitsByRateAndBurstsUpToTheLimit)
{
    // At 1/60 s a frame, the first case runs 1 s at 30 per second. The second runs 1.25 s in
    // cycles of 1 s, so bursts fall at 0, 0.5 and 1.0 s: 5 + 3 + 5 = 13. The third would reach 150
    // but is held at its maximum of 60. The last emits for 0.5 s, and 15 x 0.5 = 7.5 gives 7 whole
    // particles.
    const EmissionCase cases[] = {
        {"rate alone", 30.0f, {}, 1000, true, 5.0f, 60, 30},
        {"bursts of two cycles", 0.0f, {{0.0f, 5}, {0.5f, 3}}, 1000, true, 1.0f, 75, 13},
        {"a full system emits no more", 100.0f, {{0.0f, 50}}, 60, true, 5.0f, 60, 60},
        {"one cycle only", 15.0f, {}, 1000, false, 0.5f, 60, 7},
    };
    for (const EmissionCase& c : cases)
    {
        engine::ParticleSystemSettings s;
        s.rateOverTime = c.rate;
        s.bursts = c.bursts;
        s.maxParticles = c.maxParticles;
        s.looping = c.looping;
        s.duration = c.duration;
        // Longer than the longest run of 1.25 s, so no particle dies and the count equals what was
        // emitted.
        s.startLifetime = 10.0f;
        ParticleSystem* system = MakeSystem(s);
        E().StepFrames(c.frames);
        EXPECT_EQ(system->ParticleCount(), c.expected) << c.name;
        // The case that does not loop has run past its duration and ended by itself, although its
        // particles are still alive.
        EXPECT_EQ(system->IsPlaying(), c.looping) << c.name;
    }
}

TEST_F(ParticleSystemTest, PauseHoldsEverythingStopLetsParticlesFinish)
{
    engine::ParticleSystemSettings s;
    s.rateOverTime = 20.0f;
    s.startLifetime = 1.0f;
    s.startSpeed = 3.0f;
    ParticleSystem* system = MakeSystem(s);
    E().StepSeconds(0.5);
    ASSERT_GT(system->ParticleCount(), 0);

    system->Pause();
    const std::vector<Particle> held(system->Particles().begin(), system->Particles().end());
    // Twice the lifetime of 1 s: if particles aged during a pause, they would be gone by now.
    E().StepSeconds(2.0);
    ASSERT_EQ(system->ParticleCount(), static_cast<int>(held.size()));
    EXPECT_EQ(system->Particles()[0].position, held[0].position);
    EXPECT_TRUE(system->IsPaused());

    system->Play();
    // Running time is now 0.75 s in total, still below the lifetime, so new particles add to the
    // held ones.
    E().StepSeconds(0.25);
    EXPECT_GT(system->ParticleCount(), static_cast<int>(held.size()));

    system->Stop();
    // Stop ends emission but keeps the living particles, and these keep the system alive. Waiting
    // 1.1 s outlasts even one emitted just before the call.
    EXPECT_TRUE(system->IsAlive());
    E().StepSeconds(1.1);
    EXPECT_EQ(system->ParticleCount(), 0);
    EXPECT_FALSE(system->IsAlive());

    system->Play();
    E().StepSeconds(0.5);
    system->Stop(true);
    EXPECT_EQ(system->ParticleCount(), 0);
}

TEST_F(ParticleSystemTest, WorldParticlesStayBehindLocalOnesFollowTheObject)
{
    for (ParticleSimulationSpace space : {ParticleSimulationSpace::World, ParticleSimulationSpace::Local})
    {
        engine::ParticleSystemSettings s = Quiet();
        s.startSpeed = 0.0f;
        s.simulationSpace = space;
        ParticleSystem* system = MakeSystem(s);
        system->Node().SetPosition({10, 0, 0});
        // The particle is born while the object stands at (10, 0, 0), so the move that follows
        // tells the two spaces apart.
        system->Emit(1);
        system->Node().SetPosition({20, 5, 0});
        E().Step();
        const Vector3 expected = space == ParticleSimulationSpace::World ? Vector3{10, 0, 0} : Vector3{20, 5, 0};
        EXPECT_EQ(system->WorldPosition(system->Particles()[0]), expected);
    }
}

TEST_F(ParticleSystemTest, GravityAndStartSpeedMoveParticles)
{
    engine::ParticleSystemSettings s = Quiet();
    s.simulationSpace = ParticleSimulationSpace::World;
    // With no spread the start velocity points straight along +z: after 0.5 s z is 2 x 0.5 = 1,
    // and the y velocity comes from gravity alone.
    s.coneAngle = 0.0f;
    s.startSpeed = 2.0f;
    s.gravityModifier = 1.0f;
    ParticleSystem* system = MakeSystem(s);
    system->Emit(1);
    system->Simulate(0.5f);
    const Particle& p = system->Particles()[0];
    EXPECT_NEAR(p.velocity.y, -9.81f * 0.5f, 1e-4f);
    EXPECT_NEAR(p.velocity.z, 2.0f, 1e-5f);
    EXPECT_NEAR(p.position.z, 1.0f, 1e-5f);
}

TEST_F(ParticleSystemTest, ParticlesCanBeReadMovedAndWrittenBack)
{
    engine::ParticleSystemSettings s = Quiet();
    s.maxParticles = 4;
    s.simulationSpace = ParticleSimulationSpace::World;
    ParticleSystem* system = MakeSystem(s);
    system->Emit(6);
    ASSERT_EQ(system->ParticleCount(), 4);

    std::vector<Particle> buffer(static_cast<std::size_t>(system->MaxParticles()));
    // The buffer holds copies, so moving them changes nothing in the system until SetParticles
    // writes them back.
    const int count = system->GetParticles(buffer);
    ASSERT_EQ(count, 4);
    for (int i = 0; i < count; ++i)
        buffer[static_cast<std::size_t>(i)].position -= Vector3{800, 0, 700};
    system->SetParticles(std::span<const Particle>(buffer.data(), static_cast<std::size_t>(count)));
    EXPECT_EQ(system->ParticleCount(), 4);
    EXPECT_FLOAT_EQ(system->Particles()[3].position.x, buffer[3].position.x);

    // More than the system holds are cut at its maximum.
    buffer.resize(9);
    system->SetParticles(buffer);
    EXPECT_EQ(system->ParticleCount(), 4);
}

TEST_F(ParticleSystemTest, TheSameSeedEmitsTheSameParticles)
{
    auto emit = [](std::uint64_t seed)
    {
        engine::EngineOptions options;
        options.seed = seed;
        engine::Engine engine(std::move(options));
        auto* system = engine.CreateObject("Rain")->AddComponent<ParticleSystem>();
        system->settings.shapeBoxSize = {10, 0, 10};
        system->settings.coneAngle = 40.0f;
        system->Emit(3);
        // Copied out because the engine, and the system with it, is destroyed when the lambda
        // returns.
        return std::vector<Particle>(system->Particles().begin(), system->Particles().end());
    };
    const std::vector<Particle> a = emit(7), b = emit(7), c = emit(8);
    ASSERT_EQ(a.size(), 3u);
    for (std::size_t i = 0; i < a.size(); ++i)
    {
        EXPECT_EQ(a[i].position, b[i].position);
        EXPECT_EQ(a[i].velocity, b[i].velocity);
    }
    EXPECT_NE(a[0].position, c[0].position);
}

} // namespace
