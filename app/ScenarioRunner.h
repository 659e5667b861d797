#pragma once

#include "app/ScenarioSteps.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>

namespace engine
{
class SceneManager;
}

namespace app
{

/// Exit codes of a scenario run.
enum ExitCode : int
{
    kExitPassed = 0,    ///< every step ran and every expectation held
    kExitFailed = 1,    ///< a step or an expectation failed (the first one is reported)
    kExitMalformed = 2, ///< the scenario (or the command line) could not be understood
};

/// How a run is set up.
struct RunSettings
{
    /// File of the stored settings the game uses.
    std::filesystem::path settingsFile;
    /// Seed of the process's random numbers.
    std::uint32_t seed = 1;
    /// Fills the build list; empty: the game's own scenes.
    std::function<void(engine::SceneManager&)> buildList;
    /// Draw the game off screen, so captures of frames are real pictures (see HeadlessScreen).
    bool drawOffscreen = false;
    /// With drawOffscreen: the existing folder the run's own screenshots go into; empty: none.
    std::filesystem::path screenshotsFolder;
    /// The WAV file the run's sound is written to at its end; empty: none.
    std::filesystem::path soundFile;
    /// The file the streamed world's tile events are written to at the run's end; empty: none.
    std::filesystem::path tileEventsFile;
};

/// Plays a scenario headless: starts an engine on the simulated clock with the game's build list,
/// loads build index 0, runs the steps in order and prints the log with simulated time stamps,
/// each step as it starts, the first failure with its line and a one-line summary.
class ScenarioRunner
{
public:
    /// Prints to `out`.
    ScenarioRunner(std::ostream& out, RunSettings settings);

    /// Parses `text` (named `name` in messages) and plays it. Malformed text runs nothing and lists
    /// every bad line ("name:LINE: reason").
    ExitCode RunText(std::string_view text, const std::string& name);
    /// Plays a parsed scenario.
    ExitCode Play(const Scenario& scenario);

    /// What the game plays headless without a scenario: the splash screen into the main menu.
    static constexpr std::string_view kStartUpScenario = "# The splash screen fades into the main menu.\n"
                                                         "expect scene Splash\n"
                                                         "expect scene Main_Menu within 15\n"
                                                         "expect menu MainMenu\n"
                                                         "wait 1\n";

private:
    /// Lists the headings of the parts of a passed scenario, in order.
    void PrintChapters(const Scenario& scenario);
    /// Writes the loader manager's tile events (none without a manager) into `file`.
    static bool WriteTileEvents(const std::filesystem::path& file);

    std::ostream& m_out;
    RunSettings m_settings;
};

} // namespace app
