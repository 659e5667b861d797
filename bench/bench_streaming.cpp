// The streamed world's costs on the main thread, each beside a baseline in the same run:
// - Evaluation: the loader manager's per-frame evaluation along a fixed drive over 64 x 64 and
//   256 x 256 tiles, against a brute-force recompute of the same rules for every tile every frame
//   (`ratio` = manager / brute force; goal <= 0.25).
// - Route: a drive over the generated free-roam world with streaming on. Counters `p99_ms` and
//   `max_ms` are the main thread's per-frame wall time, `cpu_p99_ms` and `cpu_max_ms` its CPU time
//   (the same frames without the time other programs took the core); `ratio` = p99 / 1 ms
//   (goal <= 1, max <= 2).
// - Preloaded: the same route's p99 frame against the same route with every tile already loaded
//   (`ratio` = streaming / preloaded; goal <= 1.05: file work never runs on the main thread).
#include "platform/engine/Engine.h"
#include "platform/engine/physics/PhysicsSystem.h"
#include "tools/WorldGenerator.h"
#include "world/streaming/TerrainLoader.h"
#include "world/streaming/TerrainLoaderManager.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <unistd.h>

using namespace Veldra;
using SteadyClock = std::chrono::steady_clock;

namespace
{
/// 60 frames a second of game and wall time, but not the simulated clock type: loads then
/// complete when their worker is done instead of the frame waiting for them.
class FixedStepClock final : public engine::Clock
{
public:
    double NextFrameSeconds() override
    {
        m_frames += 1;
        return 1.0 / 60.0;
    }
    std::int64_t WallMilliseconds() const override
    {
        return 1'767'225'600'000 + static_cast<std::int64_t>(m_frames * 1000.0 / 60.0);
    }

private:
    double m_frames = 0;
};

std::unique_ptr<engine::Engine> MakeEngine()
{
    engine::EngineOptions options;
    options.clock = std::make_unique<FixedStepClock>();
    options.settingsFile =
        std::filesystem::temp_directory_path() / ("ridgehaul-bench-" + std::to_string(getpid()) + ".json");
    return std::make_unique<engine::Engine>(std::move(options));
}

/// A storage of n x n tiles of 256 m without scene files: evaluations change references only.
std::shared_ptr<TerrainSceneStorage> PathlessWorld(int n)
{
    auto storage = std::make_shared<TerrainSceneStorage>();
    storage->m_terrainTilesX = storage->m_terrainTilesZ = n;
    storage->m_terrainTilesSize = 256;
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x)
        {
            auto tile = std::make_shared<TerrainScene>();
            tile->m_bounds.center({x * 256.0 + 128, 0, z * 256.0 + 128});
            tile->m_bounds.size({256, 1000, 256});
            storage->m_terrainScenes.push_back(tile);
        }
    return storage;
}

/// The fixed drive: a slow circle round the world's middle, 1 m a frame.
engine::Vector3 DriveAt(int frame, double worldSize)
{
    const double angle = frame / (0.3 * worldSize);
    return {float(worldSize / 2 + 0.3 * worldSize * std::cos(angle)), 50.0f,
            float(worldSize / 2 + 0.3 * worldSize * std::sin(angle))};
}

/// The manager's rules for one requester, recomputed for every tile: distance, both boxes, held
/// references and states, the changes a full evaluation would queue.
int BruteForce(const TerrainSceneStorage& storage, const BoundsDouble& regular, const BoundsDouble& impostor,
               engine::Vector3 at, const engine::SceneObject* requester)
{
    int changes = 0;
    const engine::Bounds r = static_cast<engine::Bounds>(regular), i = static_cast<engine::Bounds>(impostor);
    for (const auto& tile : storage.m_terrainScenes)
    {
        const engine::Vector3 c = static_cast<engine::Vector3>(tile->m_bounds.center());
        const float d = std::sqrt((c.x - at.x) * (c.x - at.x) + (c.y - at.y) * (c.y - at.y) +
                                  (c.z - at.z) * (c.z - at.z));
        const bool inImpostor = tile->m_bounds.Intersects(i), inRegular = tile->m_bounds.Intersects(r);
        changes += (inImpostor != tile->HasImpostorReference(requester)) +
                   (inRegular != tile->HasRegularReference(requester));
        benchmark::DoNotOptimize(d);
    }
    return changes;
}

void BM_Evaluation(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    auto engine = MakeEngine();
    engine::SceneObject* managerObject = engine->CreateObject("Terrain Loader Manager");
    auto* manager = managerObject->AddComponent<TerrainLoaderManager>();
    manager->m_terrainSceneStorage = PathlessWorld(n);
    engine->Step();
    engine::SceneObject* truck = engine->CreateObject("Truck");
    BoundsDouble regular({0, 0, 0}, {640, 640, 640}), impostor({0, 0, 0}, {1920, 1920, 1920});
    double managerSeconds = 0, bruteSeconds = 0;
    std::int64_t now = 1'000'000;
    manager->SetTimeSource([&now] { return now; });
    int frame = 0;
    for (auto _ : state)
    {
        const engine::Vector3 at = DriveAt(frame++, n * 256.0);
        now += 16;
        truck->Node().SetPosition(at);
        regular.center(Vector3Double(at));
        impostor.center(Vector3Double(at));
        const auto t0 = SteadyClock::now();
        manager->UpdateTerrainLoadState(&regular, &impostor, truck, 100, 2000, 100, 5000);
        const auto t1 = SteadyClock::now();
        benchmark::DoNotOptimize(BruteForce(*manager->m_terrainSceneStorage, regular, impostor, at, truck));
        const auto t2 = SteadyClock::now();
        managerSeconds += std::chrono::duration<double>(t1 - t0).count();
        bruteSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    state.counters["manager_us"] = 1e6 * managerSeconds / double(state.iterations());
    state.counters["brute_us"] = 1e6 * bruteSeconds / double(state.iterations());
    state.counters["ratio"] = managerSeconds / bruteSeconds;
}
BENCHMARK(BM_Evaluation)->Arg(64)->Arg(256)->Iterations(3000)->Unit(benchmark::kMicrosecond);

std::filesystem::path WorldFolder()
{
    static const std::filesystem::path folder = []
    {
        const auto path =
            std::filesystem::temp_directory_path() / ("ridgehaul-bench-world-" + std::to_string(getpid()));
        tools::WorldSettings settings;
        std::string error;
        if (!tools::WorldGenerator(settings).Write(path, error))
            std::abort();
        return path;
    }();
    return folder;
}

/// Drives `frames` frames round the world with a streaming truck; the frame times in ms.
/// Milliseconds of CPU time this thread has used: the main thread's own work, without the time
/// a loaded machine lets other programs run in its place.
double ThreadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

std::vector<double> DriveRoute(bool preload, int frames, std::vector<double>* cpuTimes = nullptr)
{
    auto engine = MakeEngine();
    std::string error;
    auto storage = TerrainSceneStorage::Load(WorldFolder() / "world.json", error);
    engine::SceneObject* managerObject = engine->CreateObject("Terrain Loader Manager");
    managerObject->AddComponent<TerrainLoaderManager>()->m_terrainSceneStorage = storage;
    engine::SceneObject* truck = engine->CreateObject("Truck");
    auto* loader = truck->AddComponent<TerrainLoader>();
    const double world = storage->m_terrainTilesX * double(storage->m_terrainTilesSize);
    loader->m_loadingBoundsRegular->size({preload ? 2 * world : 640.0, 640.0, preload ? 2 * world : 640.0});
    loader->m_loadingBoundsImpostor->size({preload ? 0.0 : 1920.0, 1920.0, preload ? 0.0 : 1920.0});
    loader->m_loadMode = LoadMode::RuntimeAlways;
    truck->Node().SetPosition(DriveAt(0, world));
    // The game's physics world exists before the first tile (the truck is a body in it); making
    // it is not the streaming's work.
    engine::PhysicsSystem::Of(*engine);
    if (preload)
    {
        // Everything in, then the route keeps it all: no file is read during the timed frames.
        for (int i = 0;
             i < 600 && engine->Scenes().LoadedScenes().size() < storage->m_terrainScenes.size() + 1; ++i)
        {
            engine->Step();
            usleep(1000);
        }
    }
    std::vector<double> times;
    for (int f = 0; f < frames; ++f)
    {
        truck->Node().SetPosition(DriveAt(f, world)); // 60 m/s: faster than any truck
        const auto t0 = SteadyClock::now();
        const double c0 = ThreadCpuMs();
        engine->Step();
        times.push_back(std::chrono::duration<double, std::milli>(SteadyClock::now() - t0).count());
        if (cpuTimes)
            cpuTimes->push_back(ThreadCpuMs() - c0);
    }
    return times;
}

double Percentile(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(p * double(v.size())))];
}

void BM_Route(benchmark::State& state)
{
    std::vector<double> times, cpu;
    for (auto _ : state)
        times = DriveRoute(false, 3000, &cpu);
    state.counters["cpu_p99_ms"] = Percentile(cpu, 0.99);
    state.counters["cpu_max_ms"] = *std::max_element(cpu.begin(), cpu.end());

    state.counters["p99_ms"] = Percentile(times, 0.99);
    state.counters["max_ms"] = *std::max_element(times.begin(), times.end());
    state.counters["ratio"] = Percentile(times, 0.99) / 1.0;

}
BENCHMARK(BM_Route)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_Preloaded(benchmark::State& state)
{
    std::vector<double> streaming, preloaded;
    for (auto _ : state)
    {
        streaming = DriveRoute(false, 3000);
        preloaded = DriveRoute(true, 3000);
    }
    state.counters["streaming_p99_ms"] = Percentile(streaming, 0.99);
    state.counters["preloaded_p99_ms"] = Percentile(preloaded, 0.99);
    state.counters["ratio"] = Percentile(streaming, 0.99) / Percentile(preloaded, 0.99);
}
BENCHMARK(BM_Preloaded)->Iterations(1)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
