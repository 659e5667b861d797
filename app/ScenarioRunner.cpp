/*
 * Plays a scenario against a headless engine and reports the outcome as text and an exit code.
 * RunText parses first and starts no engine if a line is bad; Play builds the engine, loads the
 * first scene and passes the steps to a ScenarioExecutor in order, stopping at the first failure.
 * Log, engine, screen and sound recorder depend on their order of creation and teardown, and the
 * requested output files are written while the engine still exists.
 */
#include "app/ScenarioRunner.h"

#include "app/HeadlessScreen.h"
#include "app/ScenarioExecutor.h"
#include "app/ScenarioLog.h"
#include "app/ScenarioParser.h"
#include "content/GameBuildList.h"
#include "platform/engine/Engine.h"
#include "platform/engine/audio/AudioRecorder.h"
#include "world/streaming/TerrainLoaderManager.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>

namespace app
{
namespace
{
std::string Seconds(double seconds)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.3f s", seconds);
    return buffer;
}

// Handed to the log as its clock. It gives 0 when there is no current engine, so the log can be
// used before the engine is built and after it is gone.
double SimulatedSeconds()
{
    const engine::Engine* current = engine::Engine::Current();
    return current ? current->Time().realTime : 0.0;
}
} // namespace

ScenarioRunner::ScenarioRunner(std::ostream& out, RunSettings settings)
    : m_out(out), m_settings(std::move(settings))
{
}

ExitCode ScenarioRunner::RunText(std::string_view text, const std::string& name)
{
    const ParseResult parsed = ScenarioParser::Parse(text, name);
    if (!parsed.Ok())
    {
        for (const ParseError& error : parsed.errors)
            m_out << name << ":" << error.line << ": " << error.reason << '\n';
        m_out << "scenario " << name << " is malformed: " << parsed.errors.size() << " bad line"
              << (parsed.errors.size() == 1 ? "" : "s") << "; nothing was played\n";
        return kExitMalformed;
    }
    return Play(parsed.scenario);
}

ExitCode ScenarioRunner::Play(const Scenario& scenario)
{
    // The log outlives the engine: the engine's teardown may still log.
    ScenarioLog log(m_out, SimulatedSeconds);
    engine::EngineOptions options;
    options.settingsFile = m_settings.settingsFile;
    options.seed = m_settings.seed;
    options.headless = true;
    auto game = std::make_unique<engine::Engine>(std::move(options));
    // Declared after the engine, so it ends first on every way out.
    std::unique_ptr<HeadlessScreen> screen =
        m_settings.drawOffscreen ? HeadlessScreen::Attach(*game, m_settings.screenshotsFolder) : nullptr;
    std::unique_ptr<engine::AudioRecorder> sound =
        m_settings.soundFile.empty() ? nullptr : std::make_unique<engine::AudioRecorder>(*game);
    // Writes the requested outputs and must run while the engine is alive. Once steps are being
    // played, each return path calls it. The recorder is released at the end, ahead of the engine
    // it was built on.
    auto finishScreen = [&screen, &log, &sound, this]
    {
        if (!m_settings.tileEventsFile.empty())
            log.Note(WriteTileEvents(m_settings.tileEventsFile)
                         ? "the tile events are in " + m_settings.tileEventsFile.string()
                         : "could not write the tile events to " + m_settings.tileEventsFile.string());
        if (screen)
            if (const std::string where = screen->Finish(); !where.empty())
                log.Note(where);
        if (sound)
            log.Note(sound->SaveWav(m_settings.soundFile)
                         ? "the run's sound is in " + m_settings.soundFile.string()
                         : "could not write the run's sound to " + m_settings.soundFile.string());
        sound.reset();
    };

    if (m_settings.buildList)
        m_settings.buildList(game->Scenes());
    else
        content::GameBuildList::AddTo(game->Scenes());
    log.Note("playing " + scenario.name + ": " + std::to_string(scenario.steps.size()) + " steps, seed " +
             std::to_string(m_settings.seed));
    if (game->Scenes().BuildCount() == 0)
    {
        log.Note("FAILED: the build list is empty");
        return kExitFailed;
    }
    game->Scenes().Load(0);
    // The engine advances once after the load, before the executor is created and the first step
    // runs.
    game->Step();

    ScenarioExecutor executor(*game, log.Lines(), [&log](std::string_view note) { log.Note(note); });
    int expectations = 0;
    for (std::size_t i = 0; i < scenario.steps.size(); ++i)
    {
        const ScenarioStep& step = scenario.steps[i];
        // Checked before each step, so a quit with steps still to come is a failure, while a quit
        // during the last step is only noted after the loop and the run passes.
        if (game->App().QuitRequested())
        {
            log.Note("FAILED line " + std::to_string(step.line) + ": " + step.source +
                     ": the game quit before this step");
            finishScreen();
            return kExitFailed;
        }
        log.Note("line " + std::to_string(step.line) + ": " + step.source);
        // Repeated for each step because the manager may not exist yet; the lookup can give null,
        // and a later step may find it.
        if (!m_settings.tileEventsFile.empty())
            if (auto* manager = Veldra::TerrainLoaderManager::GetInstanceWithoutCreation())
                manager->RecordTileEvents(true);
        const StepOutcome outcome = executor.Run(step);
        if (!outcome.ok)
        {
            log.Note("FAILED line " + std::to_string(step.line) + ": " + step.source + ": " + outcome.reason);
            finishScreen();
            m_out << scenario.name << ": FAILED at line " << step.line << " after "
                  << Seconds(SimulatedSeconds()) << " simulated\n";
            return kExitFailed;
        }
        if (step.IsExpectation())
            ++expectations;
    }
    // Read now because the engine is destroyed below, before the summary line is printed.
    const double seconds = SimulatedSeconds();
    if (game->App().QuitRequested())
        log.Note("the game quit");
    finishScreen();
    // Explicit resets keep the order screen, then engine, and let anything logged during teardown
    // appear before the chapter list and the summary.
    screen.reset();
    game.reset();
    PrintChapters(scenario);
    m_out << scenario.name << ": passed, " << scenario.steps.size() << " steps, " << expectations
          << " expectations held, " << Seconds(seconds) << " simulated\n";
    return kExitPassed;
}

bool ScenarioRunner::WriteTileEvents(const std::filesystem::path& file)
{
    std::ofstream out(file, std::ios::trunc);
    if (auto* manager = Veldra::TerrainLoaderManager::GetInstanceWithoutCreation())
        for (const std::string& event : manager->TileEvents())
            out << event << '\n';
    // A failed open also shows up here, because the stream stays in its failed state. Without a
    // manager the file is left empty and the result is still true.
    return bool(out.flush());
}

void ScenarioRunner::PrintChapters(const Scenario& scenario)
{
    // The scenario's own headings tell a reader what the run went through.
    std::vector<std::string_view> chapters;
    // Only neighbouring repeats are merged: steps under A, A, B, A print A, B, A. A heading with
    // no steps under it is not listed, since names are taken from the steps. The views point into
    // `scenario`, which outlives them.
    for (const ScenarioStep& step : scenario.steps)
        if (!step.chapter.empty() && (chapters.empty() || chapters.back() != step.chapter))
            chapters.push_back(step.chapter);
    if (chapters.empty())
        return;
    m_out << "What happened:\n";
    for (std::string_view chapter : chapters)
        m_out << "  - " << chapter << "\n";
}

} // namespace app
