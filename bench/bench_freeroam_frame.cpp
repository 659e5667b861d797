// A frame of free roam at 1280 x 720, drawn into an off-screen surface: the streamed world round
// the truck with its impostors to the horizon, the truck, the chase camera and the driving screen,
// once the loading screen has gone. `ratio` = the 99th-percentile frame / the 60 Hz budget
// (16.7 ms); goal at most 0.5. The baseline is the budget itself: a frame that fits it keeps 60 Hz.
// On a machine without a GPU the off-screen context is a software rasteriser, and the figure says
// more about it than about the game. Counters ms_<pass> give the passes' median times over a few
// profiled frames.
#include "content/GameBuildList.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/render/OffscreenSurface.h"
#include "platform/render/SceneRenderer.h"
#include "shell/GameMenu.h"
#include "shell/LevelLoader.h"
#include "world/streaming/TerrainLoaderManager.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
using namespace engine;

constexpr double kBudgetMs = 1000.0 / 60.0;
constexpr int kFrames = 600;

/// True once the manager has started, the loading screen is done and no tile load is in flight.
bool WorldSettled()
{
    auto* manager = Veldra::TerrainLoaderManager::GetInstanceWithoutCreation();
    if (!manager || !manager->m_runtimeInitialized || manager->m_progressTrackingRunning)
        return false;
    for (const auto& tile : Veldra::TerrainLoaderManager::TerrainScenes())
        if (tile->asyncLoadOp.IsValid() && !tile->asyncLoadOp.IsDone())
            return false;
    return true;
}

/// `dynamicResolution`: the scene is drawn below the screen size while frames run over budget.
void MeasureFreeRoam(benchmark::State& state, bool dynamicResolution)
{
    LogCapture quiet;
    std::unique_ptr<OffscreenSurface> surface = OffscreenSurface::Create();
    if (!surface)
    {
        state.SkipWithError("no off-screen OpenGL context");
        return;
    }
    std::vector<double> times;
    for (auto _ : state)
    {
        EngineOptions options;
        options.settingsFile = "/tmp/ridgehaul-bench-freeroam-settings.json";
        Engine engine(std::move(options));
        std::unique_ptr<SceneRenderer> renderer = SceneRenderer::Create(engine, *surface);
        content::GameBuildList::AddTo(engine.Scenes());
        engine.Scenes().Load(1); // the menus and the ads facade
        engine.Step();
        // As the menu's free-roam button does: the menus give way to the driving screen.
        Quillmar::UI::LevelLoader::LoadFreeRoamLevel();
        Quillmar::UI::GameMenu::Open();
        // Until the ground is in and the loading screen has faded (at most 60 simulated seconds).
        for (int i = 0; i < 3600 && !WorldSettled(); ++i)
        {
            engine.Step();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        engine.StepFrames(120);
        if (!WorldSettled())
        {
            state.SkipWithError("the streamed world did not settle");
            return;
        }
        engine.App().Quality().dynamicResolution = dynamicResolution;
        times.clear();
        // Tiles go on arriving one at a time (loads are spaced out) after the check above passes:
        // the frames up to the last arrival or departure are counted as streaming_frames.
        std::size_t scenes = engine.Scenes().LoadedScenes().size();
        int streamingFrames = 0;
        const std::clock_t cpuStart = std::clock();
        for (int f = 0; f < kFrames; ++f)
        {
            const auto start = std::chrono::steady_clock::now();
            engine.Step();
            surface->Gl().Finish();
            times.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            if (engine.Scenes().LoadedScenes().size() != scenes)
            {
                scenes = engine.Scenes().LoadedScenes().size();
                streamingFrames = f + 1;
            }
        }
        state.counters["streaming_frames"] = streamingFrames;
        // Processor time per frame summed over every thread (the software rasteriser's included):
        // the frame's work, beside the wall-clock times a shared machine stretches.
        state.counters["cpu_ms"] = 1000.0 * double(std::clock() - cpuStart) / CLOCKS_PER_SEC / kFrames;
        state.counters["loaded_scenes"] = double(engine.Scenes().LoadedScenes().size());
        // Where the time goes: each pass's median over a few profiled frames, ms_<pass>.
        std::map<std::string, std::vector<double>> passes;
        renderer->Profile().SetEnabled(true);
        for (int f = 0; f < 15; ++f)
        {
            engine.Step();
            surface->Gl().Finish();
            for (const FrameProfile::Pass& pass : renderer->Profile().Passes())
                passes[pass.name].push_back(pass.milliseconds);
        }
        renderer->Profile().SetEnabled(false);
        for (auto& [name, ms] : passes)
        {
            std::sort(ms.begin(), ms.end());
            state.counters["ms_" + name] = ms[ms.size() / 2];
        }
        state.counters["terrains_drawn"] = renderer->LastCameraCounts().terrainsDrawn;
        state.counters["terrain_triangles"] = renderer->LastCameraCounts().terrainTriangles;
        renderer.reset();
    }
    std::sort(times.begin(), times.end());
    const double p99 = times[std::min(times.size() - 1, times.size() * 99 / 100)];
    state.counters["median_ms"] = times[times.size() / 2];
    state.counters["p99_ms"] = p99;
    state.counters["max_ms"] = times.back();
    state.counters["ratio"] = p99 / kBudgetMs;
}

void BM_FreeRoamFrame(benchmark::State& state)
{
    MeasureFreeRoam(state, false);
}

// The same with dynamic resolution on (off by default in the game): what it buys on this machine.
void BM_FreeRoamFrameDynamicResolution(benchmark::State& state)
{
    MeasureFreeRoam(state, true);
}
} // namespace

BENCHMARK(BM_FreeRoamFrame)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FreeRoamFrameDynamicResolution)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_MAIN();
