// The frame that takes a 1920 x 1080 PNG screenshot of free roam against a normal frame of the
// same scene at the same screen size, on the software rasteriser. The counter `ratio` is the median
// shot frame over the median normal frame (goal: at most 3). Frames alternate, so both see the same
// machine load; the shot's encoding and writing run on the writer's thread, and the benchmark
// waits for them between frames, outside the timing, so they never overlap a measured frame.
#include "content/GameBuildList.h"
#include "photomode/ScreenShotter.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/render/OffscreenSurface.h"
#include "platform/render/SceneRenderer.h"
#include "platform/ui/Screen.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

namespace
{
using namespace engine;

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void BM_ShotFrameOverNormalFrame(benchmark::State& state)
{
    LogCapture quiet;
    std::unique_ptr<OffscreenSurface> surface = OffscreenSurface::Create();
    if (!surface)
    {
        state.SkipWithError("no off-screen OpenGL context");
        return;
    }
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "ridgehaul-bench-shots";
    Engine engine;
    ui::Screen::SetSize(engine, {1920, 1080});
    engine.App().SetDocumentsFolder(folder);
    content::GameBuildList::AddTo(engine.Scenes());
    engine.Scenes().Load("FreeRoam");
    engine.StepFrames(3);
    std::unique_ptr<SceneRenderer> renderer = SceneRenderer::Create(engine, *surface);
    auto* shotter = engine.FindComponent<Veldra::ScreenShotter>();
    if (!renderer || !shotter)
    {
        state.SkipWithError("free roam has no renderer or screenshot component");
        return;
    }
    engine.StepFrames(3);
    surface->Gl().Finish();

    auto timedFrame = [&](bool shot)
    {
        if (shot)
            shotter->m_takeShot = true;
        const auto start = std::chrono::steady_clock::now();
        engine.Step();
        surface->Gl().Finish();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    std::vector<double> normal;
    std::vector<double> shots;
    for (auto _ : state)
    {
        normal.push_back(timedFrame(false));
        shots.push_back(timedFrame(true));
        state.PauseTiming();
        shotter->FinishPendingShots();
        state.ResumeTiming();
    }
    state.counters["normal_ms"] = Median(normal) * 1000.0;
    state.counters["shot_ms"] = Median(shots) * 1000.0;
    state.counters["ratio"] = Median(shots) / Median(normal);
    renderer.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

} // namespace

BENCHMARK(BM_ShotFrameOverNormalFrame)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK_MAIN();
