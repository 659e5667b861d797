// The floating origin's shift against a plain loop subtracting the same offset from the same data:
//   BM_ShiftMembers/N: the manager's shift of N enrolled members (each list entry's weak
//   references to the member and its object resolved, destroyed ones dropped, the object moved in
//   world space, its position widened to double, shifted and rounded back) against a loop that
//   subtracts the offset in floats from the same objects' local positions through raw node
//   pointers (goals: ratio <= 3 at 100,000, <= 2 at 1,000,000);
//   BM_ShiftParticles/N: moving N live particles of world-space systems (each paused and played
//   again) against a loop over the same particles (goal: ratio <= 2 at 100,000).
// `ratio` = shift / plain loop, from the fastest round of each: other work only ever adds time.
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneNode.h"
#include "platform/engine/SceneObject.h"
#include "platform/particles/ParticleSystem.h"
#include "world/streaming/TerrainLoaderManager.h"
#include "world/streaming/origin/FloatingPointFix.h"
#include "world/streaming/origin/FloatingPointFixMember.h"
#include "world/streaming/origin/OriginShift.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <vector>

namespace
{

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

struct QuietEngine
{
    engine::Log::Sink previous = engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    engine::Engine engine{[]
                          {
                              engine::EngineOptions o;
                              o.settingsFile = "/tmp/ridgehaul-bench-settings.json";
                              return o;
                          }()};
    Veldra::TerrainLoaderManager* manager =
        engine.CreateObject("Terrain Loader Manager")->AddComponent<Veldra::TerrainLoaderManager>();
    ~QuietEngine() { engine::Log::SetSink(previous); }
};

/// Runs `shift` and `plain` in turns, each moving everything back and forth by `delta`.
template <class Shift, class Plain> void Compare(benchmark::State& state, Shift shift, Plain plain)
{
    double best = 1e30, bestPlain = 1e30;
    float sign = 1.0f;
    for (auto _ : state)
    {
        auto start = Clock::now();
        shift(sign);
        best = std::min(best, Since(start));
        start = Clock::now();
        plain(sign);
        bestPlain = std::min(bestPlain, Since(start));
        sign = -sign;
    }
    state.counters["ratio"] = best / bestPlain;
    state.counters["shift_ms"] = best * 1e3;
}

void BM_ShiftMembers(benchmark::State& state)
{
    QuietEngine q;
    q.engine.CreateObject("Player")->AddComponent<Veldra::FloatingPointFix>();
    std::vector<engine::SceneNode*> nodes;
    for (int i = 0; i < state.range(0); ++i)
    {
        engine::SceneObject* object = q.engine.CreateObject("Member");
        object->Node().SetPosition({float(i % 1000), float(i % 7), float(i / 1000)});
        object->AddComponent<Veldra::FloatingPointFixMember>();
        nodes.push_back(&object->Node());
    }
    auto& members = q.manager->m_allFloatingPointFixMembers;
    if (members.size() != nodes.size())
        state.SkipWithError("members did not enrol");
    const Veldra::Vector3Double delta{800.0, 0.0, 700.0};
    Compare(
        state, [&](float sign) { Veldra::OriginShift::MoveMembers(members, delta * sign); },
        [&](float sign)
        {
            const engine::Vector3 offset{800.0f * sign, 0.0f, 700.0f * sign};
            for (engine::SceneNode* node : nodes)
                node->SetLocalPosition(node->LocalPosition() - offset);
            benchmark::ClobberMemory();
        });
}
BENCHMARK(BM_ShiftMembers)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

void BM_ShiftParticles(benchmark::State& state)
{
    QuietEngine q;
    constexpr int kSystems = 10;
    std::vector<engine::ParticleSystem*> systems;
    auto& listed = q.manager->m_allWorldSpaceParticleSystems;
    for (int s = 0; s < kSystems; ++s)
    {
        auto* system = q.engine.CreateObject("Rain")->AddComponent<engine::ParticleSystem>();
        system->settings.simulationSpace = engine::ParticleSimulationSpace::World;
        system->settings.maxParticles = static_cast<int>(state.range(0) / kSystems);
        system->settings.shapeBoxSize = {100, 10, 100};
        system->Emit(system->settings.maxParticles);
        systems.push_back(system);
        listed.emplace_back(system);
    }
    const Veldra::Vector3Double delta{800.0, 0.0, 700.0};
    Compare(
        state, [&](float sign) { Veldra::OriginShift::MoveParticles(listed, delta * sign); },
        [&](float sign)
        {
            const engine::Vector3 offset{800.0f * sign, 0.0f, 700.0f * sign};
            for (engine::ParticleSystem* system : systems)
                for (engine::Particle& p : system->EditParticles())
                    p.position -= offset;
            benchmark::ClobberMemory();
        });
}
BENCHMARK(BM_ShiftParticles)->Arg(100'000)->Unit(benchmark::kMillisecond);

} // namespace
BENCHMARK_MAIN();
