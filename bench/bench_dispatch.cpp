// Per-frame dispatch cost of the engine against a plain vector of pointers making the same
// virtual calls on the same components (so both touch the same memory), and routines waiting
// on game time against the same baseline.
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <vector>

// The baseline must make the indirect call the engine makes. Outside the anonymous namespace on
// purpose: a class with internal linkage and no subclasses would let the compiler devirtualise
// the call outright; guessing the one class it sees is switched off for this file (CMakeLists).
class Counter : public engine::Component
{
public:
    int frames = 0;
    /// What the baseline calls: the same work through a virtual call on the same object.
    virtual void Baseline() { ++frames; }
    engine::Routine Wait()
    {
        for (;;)
            co_await engine::WaitSeconds(1000.0);
    }

protected:
    void OnFrame() override { ++frames; }
};

namespace
{

double PlainLoopSeconds(const std::vector<Counter*>& items, int frames)
{
    const auto start = std::chrono::steady_clock::now();
    for (int f = 0; f < frames; ++f)
        for (Counter* c : items)
            c->Baseline();
    benchmark::DoNotOptimize(items.data());
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct QuietEngine
{
    engine::Log::Sink previous = engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    engine::Engine engine{[]
                          {
                              engine::EngineOptions o;
                              o.settingsFile = "/tmp/ridgehaul-bench-settings.json";
                              return o;
                          }()};
    ~QuietEngine() { engine::Log::SetSink(previous); }
};

/// Steps the engine and runs the plain loop over the same components in turns, and reports the
/// ratio of their fastest rounds: other work on the machine only ever adds time.
void CompareWithPlainLoop(benchmark::State& state, engine::Engine& e, const std::vector<Counter*>& items)
{
    e.Step(); // first activations out of the way
    constexpr int kFrames = 20;
    double ours = 0.0, bestOurs = 1e30, bestPlain = 1e30;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        e.StepFrames(kFrames);
        const double oursNow =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        const double plainNow = PlainLoopSeconds(items, kFrames);
        state.ResumeTiming();
        ours += oursNow;
        bestOurs = std::min(bestOurs, oursNow);
        bestPlain = std::min(bestPlain, plainNow);
    }
    state.counters["ratio"] = bestOurs / bestPlain;
    state.counters["us_per_frame"] = 1e6 * ours / (kFrames * double(state.iterations()));
}

void BM_FrameDispatch(benchmark::State& state)
{
    QuietEngine q;
    std::vector<Counter*> items;
    for (int i = 0; i < state.range(0); ++i)
        items.push_back(q.engine.CreateObject("c")->AddComponent<Counter>());
    CompareWithPlainLoop(state, q.engine, items);
}
BENCHMARK(BM_FrameDispatch)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

// Each frame both dispatches the components and checks every waiting routine.
void BM_WaitingRoutines(benchmark::State& state)
{
    QuietEngine q;
    std::vector<Counter*> items;
    for (int i = 0; i < state.range(0); ++i)
    {
        auto* c = q.engine.CreateObject("r")->AddComponent<Counter>();
        c->StartRoutine(c->Wait());
        items.push_back(c);
    }
    CompareWithPlainLoop(state, q.engine, items);
}
BENCHMARK(BM_WaitingRoutines)->Arg(10'000)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
