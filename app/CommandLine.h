#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app
{

/// What the game executable was asked to do.
struct CommandLine
{
    /// --headless: no window even where a display exists.
    bool headless = false;
    /// --scenario FILE: the scenario to play; empty plays the splash screen into the main menu.
    std::string scenarioFile;
    /// --data-dir DIR: the folder of the stored settings; empty: the default (see Options below).
    std::string dataDir;
    /// --screenshots DIR: headless runs keep pictures of the run's scenes and last frame in DIR.
    std::string screenshotsDir;
    /// --record FILE: a windowed session is recorded into FILE as a scenario.
    std::string recordFile;
    /// --sound-file FILE: headless runs write what they played to FILE (a WAV file).
    std::string soundFile;
    /// --tile-events FILE: headless, every scene operation of the streamed world's tiles, one line
    /// each, is written into FILE at the end of the run.
    std::string tileEventsFile;
    /// --scene NAME: the windowed game starts in this scene of the build list or the galleries
    /// (e.g. "PhotoModeGallery") instead of the splash screen.
    std::string startScene;
    /// --seed N: seeds the engine's random source, 0 .. 4294967295.
    std::uint32_t seed = 1;
    /// --help: print the usage and stop.
    bool help = false;

    /// Reads the arguments after the program name. On a mistake returns nothing and sets `error`.
    static std::optional<CommandLine> Parse(const std::vector<std::string>& arguments, std::string& error);
    /// The usage text.
    static std::string Usage();
};

} // namespace app
