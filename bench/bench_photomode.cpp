// Photo mode over free roam, drawn into an off-screen surface.
// - Opening: the extra time of the two frames in which F11 makes photo mode and it opens (camera,
//   capture, system information, all seven panels built), beyond two ordinary frames, against one
//   frame's budget at 60 frames per second. Reported, no goal.
// - Open frame: the fastest frame with photo mode open against the fastest frame of the same
//   scene with it closed. Goal: ratio at most 1.2.
#include "content/GameBuildList.h"
#include "photomode/PhotoMode.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/render/OffscreenSurface.h"
#include "platform/render/SceneRenderer.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>

namespace
{
using namespace engine;
using Clock = std::chrono::steady_clock;

constexpr double kFrameBudget = 1.0 / 60.0;
constexpr int kFrames = 30;

double Seconds(Clock::time_point since)
{
    return std::chrono::duration<double>(Clock::now() - since).count();
}

/// Free roam with its renderer, streamed in and settled.
struct FreeRoam
{
    explicit FreeRoam(OffscreenSurface& surface) : m_surface(surface)
    {
        EngineOptions options;
        options.settingsFile = "/tmp/ridgehaul-bench-photomode-settings.json";
        engine = std::make_unique<Engine>(std::move(options));
        renderer = SceneRenderer::Create(*engine, surface);
        content::GameBuildList::AddTo(engine->Scenes());
        engine->Scenes().Load("FreeRoam");
        engine->StepSeconds(4.0);
    }
    ~FreeRoam()
    {
        renderer.reset();
        engine.reset();
    }
    double TimedStep()
    {
        const Clock::time_point start = Clock::now();
        engine->Step();
        m_surface.Gl().Finish();
        return Seconds(start);
    }
    double FastestFrame()
    {
        double fastest = 1e30;
        for (int f = 0; f < kFrames; ++f)
            fastest = std::min(fastest, TimedStep());
        return fastest;
    }
    /// The two frames of pressing F11: photo mode is made in the first and opens in the second.
    double ToggleFrames()
    {
        engine->GetInput().TapKey(KeyCode::F11);
        return TimedStep() + TimedStep();
    }

    OffscreenSurface& m_surface;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<SceneRenderer> renderer;
};

/// The off-screen surface, or null with the benchmark skipped.
std::unique_ptr<OffscreenSurface> SurfaceFor(benchmark::State& state)
{
    std::unique_ptr<OffscreenSurface> surface = OffscreenSurface::Create();
    if (!surface)
        state.SkipWithError("no off-screen OpenGL context");
    return surface;
}

void BM_OpeningPhotoModeAgainstAFrameBudget(benchmark::State& state)
{
    LogCapture quiet;
    std::unique_ptr<OffscreenSurface> surface = SurfaceFor(state);
    if (!surface)
        return;
    double bestOpening = 1e30, bestFrame = 1e30;
    for (auto _ : state)
    {
        FreeRoam world(*surface);
        const double frame = world.FastestFrame();
        const double opening = world.ToggleFrames() - 2.0 * frame;
        if (!Veldra::PhotoMode::Instance())
        {
            state.SkipWithError("photo mode did not open");
            return;
        }
        bestOpening = std::min(bestOpening, opening);
        bestFrame = std::min(bestFrame, frame);
    }
    state.counters["ratio"] = bestOpening / kFrameBudget;
    state.counters["opening_ms"] = bestOpening * 1000.0;
    state.counters["closed_frame_ms"] = bestFrame * 1000.0;
}

void BM_FrameWithPhotoModeOpenAgainstClosed(benchmark::State& state)
{
    LogCapture quiet;
    std::unique_ptr<OffscreenSurface> surface = SurfaceFor(state);
    if (!surface)
        return;
    double bestOpen = 1e30, bestClosed = 1e30;
    for (auto _ : state)
    {
        FreeRoam world(*surface);
        bestClosed = std::min(bestClosed, world.FastestFrame());
        world.ToggleFrames();
        world.engine->StepFrames(5);
        bestOpen = std::min(bestOpen, world.FastestFrame());
        world.ToggleFrames();
        bestClosed = std::min(bestClosed, world.FastestFrame());
    }
    state.counters["ratio"] = bestOpen / bestClosed;
    state.counters["open_frame_ms"] = bestOpen * 1000.0;
    state.counters["closed_frame_ms"] = bestClosed * 1000.0;
}
} // namespace

BENCHMARK(BM_OpeningPhotoModeAgainstAFrameBudget)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FrameWithPhotoModeOpenAgainstClosed)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_MAIN();
