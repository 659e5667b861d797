// Stitching the seam between two 4097 x 4097 terrains side by side (one extra strip inward, as the
// streamed world does it) against plain loops over the same samples. `ratio` = stitching time /
// a loop that reads each facing column once and writes the means back (goal <= 1.5);
// `fused_ratio` = stitching time / one pass averaging both columns in place.

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/physics/Terrain.h"
#include "world/stitching/TerrainStitching.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <random>
#include <unistd.h>
#include <vector>

namespace
{
constexpr int kResolution = 4097;
constexpr float kSize = 4096.0f;

using Clock = std::chrono::steady_clock;

engine::Terrain* MakeTerrain(engine::Engine& engine, const char* name, float x, unsigned seed)
{
    engine::SceneObject* object = engine.CreateObject(name);
    object->Node().SetPosition({x, 0.0f, 0.0f});
    auto* terrain = object->AddComponent<engine::Terrain>();
    engine::HeightGrid grid(kResolution, {kSize, 500.0f, kSize});
    std::vector<float> heights(static_cast<std::size_t>(kResolution) * kResolution);
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> height(0.45f, 0.55f);
    for (float& h : heights)
        h = height(random);
    grid.SetHeights(std::move(heights));
    terrain->SetGrid(std::move(grid));
    return terrain;
}

/// The memory work of a seam on the raw samples: each terrain's facing column read once, the
/// means written back into both (one read and one write per terrain). The one extra strip inward
/// keeps its heights (weights 1 and 0), so it costs nothing here either.
void StitchByHand(float* west, float* east, int r, float maxDifference, std::vector<float>& a,
                  std::vector<float>& b)
{
    for (int row = 0; row < r; ++row)
    {
        a[static_cast<std::size_t>(row)] = west[static_cast<std::size_t>(row) * r + r - 1];
        b[static_cast<std::size_t>(row)] = east[static_cast<std::size_t>(row) * r];
    }
    bool close = false;
    for (int row = 0; row < r; ++row)
    {
        close = close || std::fabs(a[row] - b[row]) < maxDifference;
        a[row] = (a[row] + b[row]) / 2.0f;
    }
    if (!close)
        return;
    for (int row = 0; row < r; ++row)
        west[static_cast<std::size_t>(row) * r + r - 1] = a[row];
    for (int row = 0; row < r; ++row)
        east[static_cast<std::size_t>(row) * r] = a[row];
}

/// The least a seam can cost: both facing columns averaged in place in one pass.
void FusedByHand(float* west, float* east, int r)
{
    for (int row = 0; row < r; ++row)
    {
        float& a = west[static_cast<std::size_t>(row) * r + r - 1];
        float& b = east[static_cast<std::size_t>(row) * r];
        const float mean = (a + b) / 2.0f;
        a = mean;
        b = mean;
    }
}

void BM_StitchEdge(benchmark::State& state)
{
    const auto folder =
        std::filesystem::temp_directory_path() / ("ridgehaul-bench-stitch-" + std::to_string(getpid()));
    engine::EngineOptions options;
    options.settingsFile = folder / "settings.json";
    engine::Engine engine(std::move(options));
    engine::Terrain* west = MakeTerrain(engine, "West", 0.0f, 1);
    engine::Terrain* east = MakeTerrain(engine, "East", kSize, 2);
    // The loop works on the very samples the terrains hold.
    auto* westSamples = const_cast<float*>(west->Grid().Heights().data());
    auto* eastSamples = const_cast<float*>(east->Grid().Heights().data());

    std::vector<float> a(kResolution), b(kResolution);
    double stitchSeconds = 0.0, loopSeconds = 0.0, fusedSeconds = 0.0;
    for (auto _ : state)
    {
        const auto t0 = Clock::now();
        Veldra::TerrainHelper::StitchTerrainHeightmaps(west, east, 1, 1.0f);
        const auto t1 = Clock::now();
        StitchByHand(westSamples, eastSamples, kResolution, 1.0f, a, b);
        const auto t2 = Clock::now();
        FusedByHand(westSamples, eastSamples, kResolution);
        const auto t3 = Clock::now();
        benchmark::DoNotOptimize(westSamples[kResolution - 1]);
        stitchSeconds += std::chrono::duration<double>(t1 - t0).count();
        loopSeconds += std::chrono::duration<double>(t2 - t1).count();
        fusedSeconds += std::chrono::duration<double>(t3 - t2).count();
    }
    state.counters["stitch_us"] = 1e6 * stitchSeconds / double(state.iterations());
    state.counters["loop_us"] = 1e6 * loopSeconds / double(state.iterations());
    state.counters["ratio"] = stitchSeconds / loopSeconds;
    state.counters["fused_ratio"] = stitchSeconds / fusedSeconds;
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_StitchEdge)->Iterations(2000)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
