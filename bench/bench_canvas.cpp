// Draw calls of the canvas renderer for the game's main menu at 1280 x 720 on the software
// rasteriser. The baseline in the same run is the unbatched count, one draw call per image or text
// (what a renderer that flushes after every widget issues); the counter `ratio` is batched draw calls
// over that count. `canvas_ms` is the median time of one canvas pass.
#include "content/GameBuildList.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/render/CanvasRenderer.h"
#include "platform/render/OffscreenSurface.h"
#include "shell/MainMenu.h"
#include "shell/MenuManager.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <vector>

namespace
{
using namespace engine;

/// Whether the main menu is the top of the menu stack.
bool MainMenuShown()
{
    const Quillmar::UI::MenuManager* manager = Quillmar::UI::MenuManager::Instance();
    if (!manager || manager->MenuStack().empty())
        return false;
    const auto* top = manager->MenuStack().back().Get();
    return top && dynamic_cast<const Quillmar::UI::MainMenu*>(top) != nullptr;
}

void BM_MainMenuCanvas(benchmark::State& state)
{
    LogCapture quiet;
    std::unique_ptr<OffscreenSurface> surface = OffscreenSurface::Create();
    if (!surface)
    {
        state.SkipWithError("no off-screen OpenGL context");
        return;
    }
    Engine engine;
    content::GameBuildList::AddTo(engine.Scenes());
    engine.Scenes().Load(0);
    // The splash fades in and out into the main menu scene; its banner settles a second later.
    for (int frame = 0; frame < 60 * 10 && !MainMenuShown(); ++frame)
        engine.Step();
    engine.StepSeconds(2.0);
    if (!MainMenuShown())
    {
        state.SkipWithError("the main menu did not open");
        return;
    }
    std::unique_ptr<CanvasRenderer> canvas = CanvasRenderer::Create(surface->Gl());
    const GLuint framebuffer = surface->Framebuffer();
    canvas->Draw(engine, framebuffer, 1280, 720); // places the pictures and fonts once
    std::vector<double> passes;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        canvas->Draw(engine, framebuffer, 1280, 720);
        surface->Gl().Finish();
        passes.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(passes.begin(), passes.end());
    const CanvasRenderer::Stats& stats = canvas->LastStats();
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["unbatched_draw_calls"] = stats.widgets;
    state.counters["ratio"] = static_cast<double>(stats.drawCalls) / std::max(1, stats.widgets);
    state.counters["canvas_ms"] = passes[passes.size() / 2] * 1000.0;
    canvas.reset();
}

} // namespace

BENCHMARK(BM_MainMenuCanvas)->Unit(benchmark::kMillisecond)->Iterations(60);
BENCHMARK_MAIN();
