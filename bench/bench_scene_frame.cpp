// A frame of a level scene (the game's first mission with its truck, menus and driving screen)
// with 20,000 extra components that neither draw nor join a per-frame pass, against the same
// scene without them. Per-frame code reads the engine's lists by kind, so the extra components
// should cost (nearly) nothing; goal: ratio at most 1.1. Measured with the renderer drawing into
// an off-screen surface and, separately, headless without a renderer.
#include "content/GameBuildList.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/render/OffscreenSurface.h"
#include "platform/render/SceneRenderer.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>

// Outside the anonymous namespace, as a game component would be.
class IdleData : public engine::Component
{
public:
    float value = 0.0f;
};

namespace
{
using namespace engine;

constexpr int kExtraComponents = 20'000;
constexpr int kComponentsPerObject = 10;
constexpr int kFrames = 60;

/// Fastest frame of a level scene, with or without the extra components. One engine at a time:
/// the game's single instances belong to the engine that made them.
double FastestLevelFrame(bool withExtras, OffscreenSurface* surface)
{
    EngineOptions options;
    options.settingsFile = "/tmp/ridgehaul-bench-scene-settings.json";
    Engine engine(std::move(options));
    std::unique_ptr<SceneRenderer> renderer = surface ? SceneRenderer::Create(engine, *surface) : nullptr;
    content::GameBuildList::AddTo(engine.Scenes());
    engine.Scenes().Load(1); // the menus and the ads facade
    engine.Step();
    engine.Scenes().Load("Level1");
    engine.StepFrames(2);
    if (withExtras)
        for (int i = 0; i < kExtraComponents / kComponentsPerObject; ++i)
        {
            SceneObject* holder = engine.CreateObject("Idle");
            for (int c = 0; c < kComponentsPerObject; ++c)
                holder->AddComponent<IdleData>();
        }
    engine.StepFrames(10); // meshes built, first activations done
    double fastest = 1e30;
    for (int f = 0; f < kFrames; ++f)
    {
        const auto start = std::chrono::steady_clock::now();
        engine.Step();
        if (surface)
            surface->Gl().Finish();
        fastest = std::min(fastest,
                           std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    renderer.reset();
    return fastest;
}

void Compare(benchmark::State& state, bool render)
{
    LogCapture quiet;
    std::unique_ptr<OffscreenSurface> surface = render ? OffscreenSurface::Create() : nullptr;
    if (render && !surface)
    {
        state.SkipWithError("no off-screen OpenGL context");
        return;
    }
    double bestWith = 1e30, bestWithout = 1e30;
    for (auto _ : state)
    {
        bestWithout = std::min(bestWithout, FastestLevelFrame(false, surface.get()));
        bestWith = std::min(bestWith, FastestLevelFrame(true, surface.get()));
    }
    state.counters["ratio"] = bestWith / bestWithout;
    state.counters["frame_ms_without"] = bestWithout * 1000.0;
    state.counters["frame_ms_with"] = bestWith * 1000.0;
}

void BM_LevelFrameWithIdleComponentsRendered(benchmark::State& state)
{
    Compare(state, true);
}
void BM_LevelFrameWithIdleComponentsHeadless(benchmark::State& state)
{
    Compare(state, false);
}
} // namespace

BENCHMARK(BM_LevelFrameWithIdleComponentsRendered)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LevelFrameWithIdleComponentsHeadless)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_MAIN();
