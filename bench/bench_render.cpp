// Frame time of the scene renderer on the software rasteriser: a 513 x 513 terrain, a few shapes,
// sky, sun and fog at 1280 x 720. The counter `ratio` is the median frame time over the frame
// budget of a 60 Hz display (goals: the level frame at most 0.3 with all cores and 0.5 with
// LP_NUM_THREADS=2; with shadows and every effect at most 0.5). The baseline in the same run is an
// empty frame (clear, UI pass, no camera) on the same surface, which shows the fixed cost of a
// frame. Counters ms_<pass> give the passes' median times over a few profiled frames; cpu_ms is the
// processor time of all threads per frame, which a busy machine distorts less than wall time (run
// with LP_NUM_THREADS=0 on one core for the steadiest figure of the work a frame takes). The drive
// benchmark's ratio is its slowest frame over its median (goal at most 1.5).
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/HeightGridShape.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/render/MeshShape.h"
#include "platform/postfx/PostProcessLayer.h"
#include "platform/render/OffscreenSurface.h"
#include "platform/render/SceneRenderer.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <ctime>
#include <map>
#include <memory>
#include <vector>

namespace
{
using namespace engine;

constexpr double FrameBudgetSeconds = 1.0 / 60.0;

void BuildTruckScene(Engine& engine)
{
    SceneObject* cameraObject = engine.CreateObject("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->Node().SetRotation(Quaternion::Euler(8, 0, 0));
    cameraObject->AddComponent<Camera>();

    HeightGrid grid(513, {1024, 120, 1024}, {-512, 0, -30});
    std::vector<float> heights(513 * 513);
    for (int z = 0; z < 513; ++z)
        for (int x = 0; x < 513; ++x)
            heights[static_cast<std::size_t>(z * 513 + x)] =
                0.25f +
                0.2f * std::sin(static_cast<float>(x) * 0.05f) * std::cos(static_cast<float>(z) * 0.04f);
    grid.SetHeights(std::move(heights));

    // A truck, its trailer and props standing on the ground ahead of the camera.
    const MeshKind kinds[] = {MeshKind::Box, MeshKind::Sphere, MeshKind::Cylinder, MeshKind::Box,
                              MeshKind::Plane};
    for (int i = 0; i < 8; ++i)
    {
        const float x = static_cast<float>(i * 5 - 20);
        const float z = 10.0f + static_cast<float>(i % 3) * 8.0f;
        SceneObject* prop = engine.CreateObject("Prop");
        prop->Node().SetPosition({x, grid.SampleHeight(x, z) + 1.5f, z});
        prop->Node().SetLocalScale({2.5f, 3, 6});
        auto* shape = prop->AddComponent<MeshShape>();
        shape->SetKind(kinds[i % 5]);
        shape->SetColor({0.8f, 0.3f, 0.1f, 1});
    }
    const float groundAhead = grid.SampleHeight(0, -20);
    cameraObject->Node().SetPosition({0, groundAhead + 6, -20});
    engine.CreateObject("Terrain")->AddComponent<HeightGridShape>()->SetGrid(std::move(grid));

    SceneObject* sun = engine.CreateObject("Sun");
    sun->Node().SetRotation(Quaternion::Euler(50, 30, 0));
    sun->AddComponent<Light>();
    RenderSettings& settings = engine.App().Render();
    settings.fog = true;
    settings.fogMode = FogMode::ExponentialSquared;
    settings.fogDensity = 0.002f;
}

struct FrameSetup
{
    bool scene = true;
    bool shadows = false;
    bool effects = false;
    bool dynamicResolution = false;
};

void ApplySetup(Engine& engine, const FrameSetup& setup)
{
    QualitySettings& quality = engine.App().Quality();
    quality.shadows = setup.shadows ? ShadowQuality::All : ShadowQuality::Disable;
    quality.dynamicResolution = setup.dynamicResolution;
    if (!setup.effects)
        return;
    SceneObject* camera = engine.FindObject("Main Camera");
    auto* layer = camera->AddComponent<PostProcessLayer>();
    layer->Exposure().enabled = true;
    layer->Exposure().automatic = true;
    layer->DepthOfField().active = true;
    layer->Vignette().active = true;
    layer->ColorGrading().active = true;
    layer->SetAntialiasing(AntialiasingMode::Fxaa);
}

// Frame times in seconds of `frames` frames; each waits for the rasteriser to finish, as a buffer
// swap would. `move` places the camera before each frame.
template <typename Move>
std::vector<double> TimeFrames(Engine& engine, OffscreenSurface& surface, int frames, Move move)
{
    std::vector<double> times;
    for (int i = 0; i < frames; ++i)
    {
        move(i);
        const auto start = std::chrono::steady_clock::now();
        engine.Step();
        surface.Gl().Finish();
        times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return times;
}

// Profiled frames: each pass's median milliseconds as counters (one frame's figures are too noisy
// on a shared machine to say where the time goes).
void ReportPasses(benchmark::State& state, Engine& engine, SceneRenderer& renderer, OffscreenSurface& surface)
{
    constexpr int ProfiledFrames = 15;
    std::map<std::string, std::vector<double>> times;
    renderer.Profile().SetEnabled(true);
    for (int i = 0; i < ProfiledFrames; ++i)
    {
        engine.Step();
        surface.Gl().Finish();
        for (const FrameProfile::Pass& pass : renderer.Profile().Passes())
            times[pass.name].push_back(pass.milliseconds);
    }
    renderer.Profile().SetEnabled(false);
    for (auto& [name, ms] : times)
    {
        std::sort(ms.begin(), ms.end());
        state.counters["ms_" + name] = ms[ms.size() / 2];
    }
}

// An off-screen surface, an engine and its renderer; destroyed renderer first, surface last.
struct Rig
{
    LogCapture quiet;
    std::unique_ptr<OffscreenSurface> surface = OffscreenSurface::Create();
    Engine engine;
    std::unique_ptr<SceneRenderer> renderer = surface ? SceneRenderer::Create(engine, *surface) : nullptr;

    bool Ready(benchmark::State& state) const
    {
        if (!renderer)
            state.SkipWithError("no off-screen OpenGL context");
        return renderer != nullptr;
    }
};

void RunFrames(benchmark::State& state, const FrameSetup& setup)
{
    Rig rig;
    if (!rig.Ready(state))
        return;
    Engine& engine = rig.engine;
    OffscreenSurface* surface = rig.surface.get();
    std::unique_ptr<SceneRenderer>& renderer = rig.renderer;
    if (setup.scene)
    {
        BuildTruckScene(engine);
        ApplySetup(engine, setup);
    }
    // Builds the terrain mesh and the shaders, and lets a dynamic resolution settle.
    TimeFrames(engine, *surface, setup.dynamicResolution ? 120 : 1, [](int) {});
    std::vector<double> frames;
    const std::clock_t cpuStart = std::clock();
    for (auto _ : state)
    {
        const std::vector<double> one = TimeFrames(engine, *surface, 1, [](int) {});
        frames.push_back(one.front());
    }
    // Processor time of all the process's threads (the rasteriser's included) per frame: the work
    // a frame takes, which other programs on a shared machine stretch less than the wall time.
    const double cpuSeconds = static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    std::sort(frames.begin(), frames.end());
    const double median = frames[frames.size() / 2];
    state.counters["median_ms"] = median * 1000.0;
    state.counters["cpu_ms"] = cpuSeconds * 1000.0 / static_cast<double>(frames.size());
    state.counters["ratio"] = median / FrameBudgetSeconds;
    state.counters["terrain_triangles"] = renderer->LastCameraCounts().terrainTriangles;
    state.counters["resolution_scale"] = renderer->ResolutionScale();
    ReportPasses(state, engine, *renderer, *surface);
}

void BM_EmptyFrameBaseline(benchmark::State& state)
{
    RunFrames(state, {false, false, false});
}

// The level frame: terrain, truck and props, sky, sun and fog, lit per pixel.
void BM_LevelFrame(benchmark::State& state)
{
    RunFrames(state, {true, false, false});
}

// The same with the sun's cascaded shadows and every image effect on.
void BM_LevelFrameShadowsAndEffects(benchmark::State& state)
{
    RunFrames(state, {true, true, true});
}

// The level frame as the windowed game draws it with dynamic resolution on: the scene at the size
// that keeps rendering within the quality settings' share of the frame budget (at least half the
// window's width and height), the UI at full size.
void BM_LevelFrameDynamicResolution(benchmark::State& state)
{
    RunFrames(state, {true, false, false, true});
}

// A recorded drive: the camera follows a winding road over the hills at 20 m/s for 600 frames,
// shadows on, crossing terrain detail levels and shadow texels as a truck's chase camera does. The
// ratio is the slowest frame over the median one: a hitch shows as a high ratio.
void BM_DriveHitch(benchmark::State& state)
{
    Rig rig;
    if (!rig.Ready(state))
        return;
    Engine& engine = rig.engine;
    OffscreenSurface* surface = rig.surface.get();
    BuildTruckScene(engine);
    ApplySetup(engine, {true, true, false});
    SceneObject* camera = engine.FindObject("Main Camera");
    const HeightGridShape* ground = engine.FindObject("Terrain")->GetComponent<HeightGridShape>();
    const auto place = [&](int frame)
    {
        const float t = static_cast<float>(frame) / 60.0f;
        const float z = -300.0f + 20.0f * t;
        const float x = 60.0f * std::sin(t * 0.4f);
        const float heading = std::atan2(24.0f * std::cos(t * 0.4f), 20.0f) / Quaternion::kDegToRad;
        camera->Node().SetPosition({x, ground->Grid().SampleHeight(x, z) + 4.0f, z});
        camera->Node().SetRotation(Quaternion::Euler(8, heading, 0));
    };
    place(0);
    engine.Step();
    surface->Gl().Finish();
    std::vector<double> frames;
    for (auto _ : state)
        frames = TimeFrames(engine, *surface, 600, place);
    std::sort(frames.begin(), frames.end());
    const double median = frames[frames.size() / 2];
    state.counters["median_ms"] = median * 1000.0;
    state.counters["slowest_ms"] = frames.back() * 1000.0;
    state.counters["ratio"] = frames.back() / median;
}

} // namespace

BENCHMARK(BM_EmptyFrameBaseline)->Unit(benchmark::kMillisecond)->Iterations(60);
BENCHMARK(BM_LevelFrame)->Unit(benchmark::kMillisecond)->Iterations(120);
BENCHMARK(BM_LevelFrameShadowsAndEffects)->Unit(benchmark::kMillisecond)->Iterations(120);
BENCHMARK(BM_LevelFrameDynamicResolution)->Unit(benchmark::kMillisecond)->Iterations(120);
BENCHMARK(BM_DriveHitch)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_MAIN();
