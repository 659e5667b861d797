// Frame time of the scene renderer on the software rasteriser: a 513 x 513 terrain, a few shapes,
// sky, sun and fog at 1280 x 720. The counter `ratio` is the median frame time over the frame
// budget of a 60 Hz display (goal: at most 0.5). The baseline in the same run is an empty frame
// (clear, UI pass, no camera) on the same surface, which shows the fixed cost of a frame.
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/HeightGridShape.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/render/MeshShape.h"
#include "platform/render/OffscreenSurface.h"
#include "platform/render/SceneRenderer.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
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

// Steps whole frames; each waits for the rasteriser to finish, as a buffer swap would.
void RunFrames(benchmark::State& state, bool withScene)
{
    LogCapture quiet;
    std::unique_ptr<OffscreenSurface> surface = OffscreenSurface::Create();
    if (!surface)
    {
        state.SkipWithError("no off-screen OpenGL context");
        return;
    }
    Engine engine;
    std::unique_ptr<SceneRenderer> renderer = SceneRenderer::Create(engine, *surface);
    if (withScene)
        BuildTruckScene(engine);
    engine.Step(); // builds the terrain mesh once
    surface->Gl().Finish();
    std::vector<double> frames;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        engine.Step();
        surface->Gl().Finish();
        frames.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(frames.begin(), frames.end());
    const double median = frames[frames.size() / 2];
    state.counters["median_ms"] = median * 1000.0;
    state.counters["ratio"] = median / FrameBudgetSeconds;
    state.counters["terrain_triangles"] = renderer->LastCameraCounts().terrainTriangles;
    renderer.reset();
}

void BM_EmptyFrameBaseline(benchmark::State& state)
{
    RunFrames(state, false);
}

void BM_TerrainSceneFrame(benchmark::State& state)
{
    RunFrames(state, true);
}

} // namespace

BENCHMARK(BM_EmptyFrameBaseline)->Unit(benchmark::kMillisecond)->Iterations(60);
BENCHMARK(BM_TerrainSceneFrame)->Unit(benchmark::kMillisecond)->Iterations(120);
BENCHMARK_MAIN();
