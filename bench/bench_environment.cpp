// Distance-gated environment helpers on their randomised timers against checking every one every
// frame: 1000 particle effects and 500 reflection-probe cullers spread over a world, with the
// camera moving every frame.
// Goal: ratio at most 0.2. And a free-roam frame in heavy weather against the same frame in dry
// weather, rendered off-screen. Goal: ratio at most 1.3.
#include "content/GameBuildList.h"
#include "environment/HV_VFX_Manager.h"
#include "environment/HalvornGlobalWeather.h"
#include "environment/ReflectionProbeCuller.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/ReflectionProbe.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/OffscreenSurface.h"
#include "platform/render/SceneRenderer.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <vector>

namespace
{
using namespace engine;

constexpr int kProbes = 500;
constexpr int kEffects = 1000;
constexpr int kFrames = 120;

/// Checks every culler every frame: the way the timers avoid.
class CheckEveryFrame : public Component
{
public:
    std::vector<Veldra::ReflectionProbeCuller*> cullers;
    std::vector<Veldra::HV_VFX_Manager*> effects;

protected:
    void OnFrame() override
    {
        for (Veldra::ReflectionProbeCuller* culler : cullers)
            culler->DistanceApprove();
        for (Veldra::HV_VFX_Manager* effect : effects)
            effect->DistanceApprove();
    }
};

/// Moves the camera a little every frame, so every evaluation finds something to do.
class Drift : public Component
{
protected:
    void OnFrame() override { Node().SetPosition(Node().Position() + Vector3{0.5f, 0.0f, 0.3f}); }
};

/// Mean seconds of a frame over `kFrames` frames with the helpers on their timers, or with their
/// timers cancelled and every one checked each frame. The timers' work falls on some frames and
/// not others: the mean is what a frame costs.
double FastestFrame(bool everyFrame)
{
    EngineOptions options;
    options.settingsFile = "/tmp/ridgehaul-bench-environment-settings.json";
    Engine engine(std::move(options));
    SceneObject* cameraObject = engine.CreateObject("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->AddComponent<Camera>();
    cameraObject->AddComponent<Drift>();
    auto* driver = engine.CreateObject("Driver")->AddComponent<CheckEveryFrame>();
    RandomSource placement(7);
    for (int i = 0; i < kProbes; ++i)
    {
        SceneObject* object = engine.CreateObject("Probe");
        object->Node().SetPosition({placement.Range(-2000, 2000), 10, placement.Range(-2000, 2000)});
        object->AddComponent<ReflectionProbe>();
        auto* culler = object->AddComponent<Veldra::ReflectionProbeCuller>();
        if (everyFrame)
        {
            culler->CancelTimer(Veldra::ReflectionProbeCuller::kTimerName);
            driver->cullers.push_back(culler);
        }
    }
    for (int i = 0; i < kEffects; ++i)
    {
        SceneObject* object = engine.CreateObject("Effect");
        object->Node().SetPosition({placement.Range(-2000, 2000), 0, placement.Range(-2000, 2000)});
        // Silent effects: the particles cost the same both ways, the checks are what is measured.
        object->AddComponent<ParticleSystem>()->settings.rateOverTime = 0.0f;
        auto* effect = object->AddComponent<Veldra::HV_VFX_Manager>();
        if (everyFrame)
            driver->effects.push_back(effect);
    }
    engine.Step(); // first activations start the effects' timers
    if (everyFrame)
        for (Veldra::HV_VFX_Manager* effect : driver->effects)
            effect->CancelTimer(Veldra::HV_VFX_Manager::kTimerName);
    engine.StepFrames(5);
    double total = 0.0;
    for (int f = 0; f < kFrames; ++f)
    {
        const auto start = std::chrono::steady_clock::now();
        engine.Step();
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    return total / kFrames;
}

void BM_EffectsAndProbeCullersOnTimersAgainstEveryFrame(benchmark::State& state)
{
    LogCapture quiet;
    double bestTimers = 1e30, bestEveryFrame = 1e30;
    for (auto _ : state)
    {
        bestEveryFrame = std::min(bestEveryFrame, FastestFrame(true));
        bestTimers = std::min(bestTimers, FastestFrame(false));
    }
    // Both engines pay the same frame loop; the difference is the helpers' own work.
    state.counters["ratio"] = bestTimers / bestEveryFrame;
    state.counters["us_per_frame_timers"] = bestTimers * 1e6;
    state.counters["us_per_frame_every_frame"] = bestEveryFrame * 1e6;
}

/// Mean seconds of a rendered free-roam frame, the weather dry or at full rain.
double FreeRoamFrame(bool rain, OffscreenSurface& surface)
{
    EngineOptions options;
    options.settingsFile = "/tmp/ridgehaul-bench-environment-settings.json";
    Engine engine(std::move(options));
    content::GameBuildList::AddTo(engine.Scenes());
    engine.Scenes().Load(1);
    engine.Step();
    engine.Scenes().Load("FreeRoam");
    engine.StepSeconds(8.0); // the tiles around the truck are in
    Veldra::HalvornGlobalWeather* weather = Veldra::HalvornGlobalWeather::Instance();
    if (!weather)
        return 0.0;
    weather->m_randomWeather = false;
    if (rain)
        weather->PlayRain();
    engine.StepSeconds(weather->m_transitionSeconds + 1.0);
    // Drawn from here on only: settling the world unrendered keeps the run short.
    std::unique_ptr<SceneRenderer> renderer = SceneRenderer::Create(engine, surface);
    engine.StepFrames(10); // meshes built, probe pictures drawn
    constexpr int kRenderedFrames = 30;
    double total = 0.0;
    for (int f = 0; f < kRenderedFrames; ++f)
    {
        const auto start = std::chrono::steady_clock::now();
        engine.Step();
        surface.Gl().Finish();
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    renderer.reset();
    return total / kRenderedFrames;
}

void BM_FreeRoamFrameInHeavyRainAgainstDry(benchmark::State& state)
{
    LogCapture quiet;
    std::unique_ptr<OffscreenSurface> surface = OffscreenSurface::Create();
    if (!surface)
    {
        state.SkipWithError("no off-screen OpenGL context");
        return;
    }
    double bestRain = 1e30, bestDry = 1e30;
    for (auto _ : state)
    {
        bestDry = std::min(bestDry, FreeRoamFrame(false, *surface));
        bestRain = std::min(bestRain, FreeRoamFrame(true, *surface));
    }
    state.counters["ratio"] = bestRain / bestDry;
    state.counters["frame_ms_dry"] = bestDry * 1000.0;
    state.counters["frame_ms_rain"] = bestRain * 1000.0;
}
} // namespace

BENCHMARK(BM_EffectsAndProbeCullersOnTimersAgainstEveryFrame)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FreeRoamFrameInHeavyRainAgainstDry)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_MAIN();
