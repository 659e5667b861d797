// What a streamed tile's terrain mesh costs the main thread when the tile comes into view: a
// 129 x 129 grid, the size of the free-roam world's tiles, made into a mesh on the software
// rasteriser's context. The measured case makes it while another tile of that size is shown, so
// the chunks' triangle lists are already there; the baseline, in the same run and interleaved with
// it, makes it with no other tile of that size, so the lists are made too (as every tile once made
// its own). Counters: median milliseconds of each, and `ratio` = shown / alone (lower is better).
#include "platform/engine/Log.h"
#include "platform/engine/physics/HeightGrid.h"
#include "platform/render/OffscreenSurface.h"
#include "platform/render/TerrainMesh.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

namespace
{
using namespace engine;

constexpr int kResolution = 129;
constexpr int kArrivals = 100;

HeightGrid Hills()
{
    HeightGrid grid(kResolution, {512, 120, 512});
    std::vector<float> heights(static_cast<std::size_t>(kResolution) * kResolution);
    for (int z = 0; z < kResolution; ++z)
        for (int x = 0; x < kResolution; ++x)
            heights[static_cast<std::size_t>(z * kResolution + x)] =
                0.4f +
                0.3f * std::sin(static_cast<float>(x) * 0.11f) * std::cos(static_cast<float>(z) * 0.07f);
    grid.SetHeights(std::move(heights));
    return grid;
}

/// Milliseconds to make the mesh of `grid`.
double TimeArrival(const OffscreenSurface& surface, const HeightGrid& grid)
{
    const auto start = std::chrono::steady_clock::now();
    std::unique_ptr<TerrainMesh> mesh = TerrainMesh::Create(surface.Gl(), grid);
    benchmark::DoNotOptimize(mesh.get());
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    mesh.reset();
    surface.Gl().Finish();
    return ms;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void BM_TileMeshArrival(benchmark::State& state)
{
    LogCapture quiet;
    std::unique_ptr<OffscreenSurface> surface = OffscreenSurface::Create();
    if (!surface)
    {
        state.SkipWithError("no off-screen OpenGL context");
        return;
    }
    const HeightGrid grid = Hills();
    std::vector<double> alone, shown;
    for (auto _ : state)
        for (int i = 0; i < kArrivals; ++i)
        {
            alone.push_back(TimeArrival(*surface, grid));
            const std::unique_ptr<TerrainMesh> other = TerrainMesh::Create(surface->Gl(), grid);
            shown.push_back(TimeArrival(*surface, grid));
        }
    state.counters["alone_ms"] = Median(alone);
    state.counters["shown_ms"] = Median(shown);
    state.counters["ratio"] = Median(shown) / Median(alone);
}
} // namespace

BENCHMARK(BM_TileMeshArrival)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_MAIN();
