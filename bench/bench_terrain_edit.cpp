// Terrain editing on a 4097 x 4097 heightmap against plain loops over the same samples.
// BM_Smooth: `ratio` = one pass of TerrainHelper::Smooth on the current terrain (read, smooth in
// place, write back) / a plain separable loop making the four-neighbour mean into a second grid
// (goal <= 1.2); `heightmap_ratio` = HeightMap::Smooth alone / that loop. Both sides stream the
// whole grid through memory, so other programs' traffic stretches them unevenly: the ratios
// compare the fastest of ten rounds of each side, as the resize's do; `smooth_ms` and `loop_ms` are
// the rounds' means.
// BM_ResizeHeightmap (only where OpenCV is installed): `ratio` = TerrainHelper::ResizeHeightmap from
// 2049 to 4097 samples / OpenCV's bilinear resize of the same grid into a reused matrix (goal
// <= 1.5); `fresh_ratio` the same against a resize into new memory each time. Both sides run on
// one thread (the resize has no threads of its own; OpenCV is held to one). Every timed resize
// takes new storage for the heights and the hole mask, as a terrain must; the terrain has no holes,
// as most have (only rows over old holes are drawn into the new mask). One untimed round goes
// first, for both sides: the first request of a process for huge pages can wait while the system
// gathers them (tens to hundreds of milliseconds on a busy host); `first_resize_ms` shows that
// round's resize. The ratios compare the fastest of ten rounds of each side (other programs on a
// shared machine only ever add time); `resize_ms` and `opencv_ms` are the rounds' means.

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/physics/Terrain.h"
#include "world/terrain/HeightMap.h"
#include "world/terrain/TerrainHelper.h"

#if RIDGEHAUL_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <random>
#include <unistd.h>
#include <vector>

namespace
{
constexpr int kResolution = 4097;

using Clock = std::chrono::steady_clock;

std::vector<float> Noise(unsigned seed, int resolution = kResolution)
{
    std::vector<float> heights(static_cast<std::size_t>(resolution) * resolution);
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> height(0.2f, 0.8f);
    for (float& h : heights)
        h = height(random);
    return heights;
}

/// The four-neighbour mean of every sample into `out`: left and right summed along each row, then
/// up and down added down the columns, edges reading themselves.
void SeparableByHand(const std::vector<float>& in, std::vector<float>& across, std::vector<float>& out, int r)
{
    for (int z = 0; z < r; ++z)
    {
        const float* row = in.data() + static_cast<std::size_t>(z) * r;
        float* sum = across.data() + static_cast<std::size_t>(z) * r;
        sum[0] = row[0] + row[1];
        for (int x = 1; x + 1 < r; ++x)
            sum[x] = row[x - 1] + row[x + 1];
        sum[r - 1] = row[r - 2] + row[r - 1];
    }
    for (int z = 0; z < r; ++z)
    {
        const float* up = in.data() + static_cast<std::size_t>(std::max(z - 1, 0)) * r;
        const float* down = in.data() + static_cast<std::size_t>(std::min(z + 1, r - 1)) * r;
        const float* sum = across.data() + static_cast<std::size_t>(z) * r;
        float* result = out.data() + static_cast<std::size_t>(z) * r;
        for (int x = 0; x < r; ++x)
            result[x] = std::clamp((sum[x] + up[x] + down[x]) * 0.25f, 0.0f, 1.0f);
    }
}

void BM_Smooth(benchmark::State& state)
{
    const auto folder =
        std::filesystem::temp_directory_path() / ("ridgehaul-bench-edit-" + std::to_string(getpid()));
    engine::EngineOptions options;
    options.settingsFile = folder / "settings.json";
    engine::Engine engine(std::move(options));
    auto* terrain = engine.CreateObject("Terrain")->AddComponent<engine::Terrain>();
    engine::HeightGrid grid(kResolution, {4096.0f, 500.0f, 4096.0f});
    grid.SetHeights(Noise(1));
    terrain->SetGrid(std::move(grid));

    Veldra::HeightMap map(kResolution, kResolution, Noise(2));
    const std::vector<float> in = Noise(3);
    std::vector<float> across(in.size()), out(in.size());

    double smoothSeconds = 0.0, mapSeconds = 0.0, loopSeconds = 0.0;
    double bestSmooth = 1e30, bestMap = 1e30, bestLoop = 1e30;
    for (auto _ : state)
    {
        const auto t0 = Clock::now();
        Veldra::TerrainHelper::Smooth(1);
        const auto t1 = Clock::now();
        map.Smooth(1);
        const auto t2 = Clock::now();
        SeparableByHand(in, across, out, kResolution);
        const auto t3 = Clock::now();
        benchmark::DoNotOptimize(out[12345]);
        benchmark::DoNotOptimize(map.Values()[12345]);
        const double smooth = std::chrono::duration<double>(t1 - t0).count();
        const double mapSmooth = std::chrono::duration<double>(t2 - t1).count();
        const double loop = std::chrono::duration<double>(t3 - t2).count();
        smoothSeconds += smooth;
        mapSeconds += mapSmooth;
        loopSeconds += loop;
        bestSmooth = std::min(bestSmooth, smooth);
        bestMap = std::min(bestMap, mapSmooth);
        bestLoop = std::min(bestLoop, loop);
    }
    state.counters["smooth_ms"] = 1e3 * smoothSeconds / double(state.iterations());
    state.counters["loop_ms"] = 1e3 * loopSeconds / double(state.iterations());
    state.counters["ratio"] = bestSmooth / bestLoop;
    state.counters["heightmap_ratio"] = bestMap / bestLoop;
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_Smooth)->Iterations(10)->Unit(benchmark::kMillisecond);

#if RIDGEHAUL_HAVE_OPENCV
void BM_ResizeHeightmap(benchmark::State& state)
{
    constexpr int kFrom = 2049;
    const auto folder =
        std::filesystem::temp_directory_path() / ("ridgehaul-bench-resize-" + std::to_string(getpid()));
    engine::EngineOptions options;
    options.settingsFile = folder / "settings.json";
    engine::Engine engine(std::move(options));
    auto* terrain = engine.CreateObject("Terrain")->AddComponent<engine::Terrain>();
    engine::HeightGrid grid(kFrom, {4096.0f, 500.0f, 4096.0f});
    grid.SetHeights(Noise(4, kFrom));
    const engine::HeightGrid original = grid;

    std::vector<float> samples = Noise(5, kFrom);
    const cv::Mat from(kFrom, kFrom, CV_32F, samples.data());
    cv::Mat to;
    cv::setNumThreads(1);

    terrain->SetGrid(original);
    const auto warm = Clock::now();
    Veldra::TerrainHelper::ResizeHeightmap(terrain, kResolution);
    const double firstSeconds = std::chrono::duration<double>(Clock::now() - warm).count();
    cv::resize(from, to, cv::Size(kResolution, kResolution), 0.0, 0.0, cv::INTER_LINEAR);

    double resizeSeconds = 0.0, openCvSeconds = 0.0;
    double bestResize = 1e30, bestOpenCv = 1e30, bestFresh = 1e30;
    for (auto _ : state)
    {
        terrain->SetGrid(original);
        const auto t0 = Clock::now();
        Veldra::TerrainHelper::ResizeHeightmap(terrain, kResolution);
        const auto t1 = Clock::now();
        cv::resize(from, to, cv::Size(kResolution, kResolution), 0.0, 0.0, cv::INTER_LINEAR);
        const auto t2 = Clock::now();
        cv::Mat fresh; // the same with new memory, as a terrain's new heightmap needs
        cv::resize(from, fresh, cv::Size(kResolution, kResolution), 0.0, 0.0, cv::INTER_LINEAR);
        const auto t3 = Clock::now();
        benchmark::DoNotOptimize(fresh.at<float>(100, 100));
        benchmark::DoNotOptimize(to.at<float>(100, 100));
        const double resize = std::chrono::duration<double>(t1 - t0).count();
        const double openCv = std::chrono::duration<double>(t2 - t1).count();
        resizeSeconds += resize;
        openCvSeconds += openCv;
        bestResize = std::min(bestResize, resize);
        bestOpenCv = std::min(bestOpenCv, openCv);
        bestFresh = std::min(bestFresh, std::chrono::duration<double>(t3 - t2).count());
    }
    state.counters["resize_ms"] = 1e3 * resizeSeconds / double(state.iterations());
    state.counters["opencv_ms"] = 1e3 * openCvSeconds / double(state.iterations());
    state.counters["ratio"] = bestResize / bestOpenCv;
    state.counters["fresh_ratio"] = bestResize / bestFresh;
    state.counters["first_resize_ms"] = 1e3 * firstSeconds;
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ResizeHeightmap)->Iterations(10)->Unit(benchmark::kMillisecond);
#endif
} // namespace

BENCHMARK_MAIN();
