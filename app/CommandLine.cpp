/*
 * Turns the words after the program name into a CommandLine in one pass from left to right, and
 * supplies the usage text. The pass stops at the first mistake, leaving a message in the caller's
 * string and returning no value. Words are only stored here: no file is opened and no folder or
 * scene name is checked. The one rule that joins two options is tested after the loop, so their
 * order on the command line doesn't matter.
 */
#include "app/CommandLine.h"

#include <charconv>

namespace app
{

// On success `error` is left as it was, so callers must judge by the returned optional. A repeated
// option overwrites its earlier value, so the last one counts. The help flag doesn't end the pass:
// an unknown word after it still fails the whole parse.
std::optional<CommandLine> CommandLine::Parse(const std::vector<std::string>& arguments, std::string& error)
{
    CommandLine line;
    for (std::size_t i = 0; i < arguments.size(); ++i)
    {
        const std::string& option = arguments[i];
        // Fetches the word after the current option and moves `i` onto it, so the loop doesn't
        // read the value as an option. For "--seed 7" at index 0 it reads index 1 and leaves `i`
        // there; the loop then goes on at 2.
        auto value = [&](std::string& into)
        {
            // The bounds test must come first, as it keeps the second test from reading past the
            // end. An empty word counts as missing because empty fields mean "not given" in
            // CommandLine.
            if (i + 1 >= arguments.size() || arguments[i + 1].empty())
            {
                error = option + " needs a value";
                return false;
            }
            into = arguments[++i];
            return true;
        };
        if (option == "--headless")
            line.headless = true;
        else if (option == "--help" || option == "-h")
            line.help = true;
        else if (option == "--scenario")
        {
            if (!value(line.scenarioFile))
                return std::nullopt;
        }
        else if (option == "--data-dir")
        {
            if (!value(line.dataDir))
                return std::nullopt;
        }
        else if (option == "--record")
        {
            if (!value(line.recordFile))
                return std::nullopt;
        }
        else if (option == "--screenshots")
        {
            if (!value(line.screenshotsDir))
                return std::nullopt;
        }
        else if (option == "--scene")
        {
            if (!value(line.startScene))
                return std::nullopt;
        }
        else if (option == "--sound-file")
        {
            if (!value(line.soundFile))
                return std::nullopt;
        }
        else if (option == "--tile-events")
        {
            if (!value(line.tileEventsFile))
                return std::nullopt;
        }
        else if (option == "--seed")
        {
            std::string text;
            if (!value(text))
                return std::nullopt;
            // Both checks below are needed: "4294967296" overflows and sets the error code, while
            // "12x" parses as 12 and shows only in `end` stopping before the x. A sign or a
            // leading space is refused too.
            const auto [end, result] = std::from_chars(text.data(), text.data() + text.size(), line.seed);
            if (result != std::errc() || end != text.data() + text.size())
            {
                error = "--seed takes a whole number from 0 to 4294967295, not \"" + text + "\"";
                return std::nullopt;
            }
        }
        else
        {
            error = "unknown option \"" + option + "\"";
            return std::nullopt;
        }
    }
    // A recording replays from the splash screen, so it cannot start in another scene.
    if (!line.recordFile.empty() && !line.startScene.empty())
    {
        error = "--record and --scene cannot be used together";
        return std::nullopt;
    }
    return line;
}

// The text is written by hand, not built from the options Parse accepts, so a new option has to be
// added in both places.
std::string CommandLine::Usage()
{
    return "usage: ridgehaul [--headless] [--scenario FILE] [--data-dir DIR] [--seed N]\n"
           "                [--screenshots DIR] [--sound-file FILE] [--tile-events FILE] [--record FILE]\n"
           "                [--scene NAME]\n"
           "  --headless       run without a window, on the simulated clock, faster than real time\n"
           "  --scenario FILE  play the scenario in FILE (see docs/scenarios.md); without one the\n"
           "                   game plays the splash screen into the main menu\n"
           "  --data-dir DIR   keep the stored settings in DIR (a scenario otherwise gets a fresh\n"
           "                   temporary folder; the game the player's data folder)\n"
           "  --seed N         seed of the random numbers (default 1)\n"
           "  --screenshots DIR\n"
           "                   headless: write a picture of each scene and of the last frame into\n"
           "                   DIR (created when missing)\n"
           "  --record FILE    windowed: record the session's input into FILE as a scenario that\n"
           "                   plays headless to the same outcome\n"
           "  --sound-file FILE\n"
           "                   headless: write the sound the run played into FILE (16-bit WAV)\n"
           "  --tile-events FILE\n"
           "                   headless: write every load, cache and unload of the streamed\n"
           "                   world's tiles into FILE, one line each\n"
           "  --scene NAME     windowed: start in the scene NAME instead of the splash screen\n"
           "                   (e.g. PhotoModeGallery)\n"
           "exit codes: 0 every expectation held, 1 one failed, 2 malformed scenario or arguments\n";
}

} // namespace app
