// The game executable: windowed where a display exists, otherwise (or with --headless, or with a
// scenario) headless: a scenario when one is given, otherwise the splash screen into the main menu.

#include "app/CommandLine.h"
#include "app/ScenarioRunner.h"
#include "app/WindowedGame.h"
#include "platform/engine/PlayerLocale.h"
#include "platform/engine/StoredSettings.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace
{
/// A private folder for one scenario run's settings, removed afterwards, so a scenario never
/// touches the player's progress.
class RunFolder
{
public:
    // A failed mkdtemp leaves m_path empty, and that empty path is the only failure signal: main
    // must test Path() before building a file name from it.
    RunFolder()
    {
        // mkdtemp replaces the six trailing X characters in place, so the pattern needs its own
        // writable string, which afterwards holds the real folder name.
        std::string pattern = (std::filesystem::temp_directory_path() / "ridgehaul-run-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            m_path = pattern;
    }
    ~RunFolder()
    {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ignored);
    }
    // A copy would have its own destructor and remove the folder while the other object still used
    // it.
    RunFolder(const RunFolder&) = delete;
    RunFolder& operator=(const RunFolder&) = delete;
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// Leaves `text` untouched on failure and puts only the reason in `error`; the caller adds the
// file's name. The type is checked before opening, so a folder is reported as such and not read as
// an empty scenario.
bool ReadFile(const std::string& path, std::string& text, std::string& error)
{
    std::error_code code;
    if (!std::filesystem::is_regular_file(path, code))
    {
        error = std::filesystem::exists(path, code) ? "not a regular file" : "no such file";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        error = "cannot open it";
        return false;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> arguments(argv + 1, argv + argc);
    std::string error;
    const std::optional<app::CommandLine> line = app::CommandLine::Parse(arguments, error);
    if (!line)
    {
        std::cerr << "ridgehaul: " << error << '\n' << app::CommandLine::Usage();
        return app::kExitMalformed;
    }
    if (line->help)
    {
        std::cout << app::CommandLine::Usage();
        return app::kExitPassed;
    }

    // Checked before main creates any folder, so a refused combination leaves nothing behind.
    if (!line->recordFile.empty() && (line->headless || !line->scenarioFile.empty() || !line->screenshotsDir.empty()))
    {
        std::cerr << "ridgehaul: --record records a windowed session; it does not go with --headless, "
                     "--scenario or --screenshots\n";
        return app::kExitMalformed;
    }

    // Numbers on screen follow the player's language; nothing else does (see PlayerLocale).
    if (const std::string why = engine::PlayerLocale::SetFromEnvironment(); !why.empty())
        std::cerr << "ridgehaul: the environment's locale is not available (" << why
                  << "); numbers on screen use the classic format\n";

    // The built-in scenario stays in place unless a file replaces it below, so the headless run at
    // the end has something to play even when it is reached because no window opened.
    std::string text(app::ScenarioRunner::kStartUpScenario);
    std::string name = "start-up";
    if (!line->scenarioFile.empty())
    {
        if (!ReadFile(line->scenarioFile, text, error))
        {
            std::cerr << "ridgehaul: cannot read the scenario " << line->scenarioFile << ": " << error
                      << '\n';
            return app::kExitMalformed;
        }
        name = line->scenarioFile;
    }

    app::RunSettings settings;
    settings.seed = line->seed;
    // Lives at main's scope and is declared before the runner, so the folder outlasts the whole
    // run and is removed only after RunText has given its exit code.
    std::optional<RunFolder> scratch;
    // Where settings live, in order of precedence: an explicit data folder, which is kept
    // afterwards even for a scenario; a scratch folder for a scenario without one; otherwise the
    // default file, which a plain headless run uses too.
    if (!line->dataDir.empty())
    {
        std::error_code code;
        std::filesystem::create_directories(line->dataDir, code);
        // The error code is tested, not the return value, because create_directories also returns
        // false when the folder already exists.
        if (code || !std::filesystem::is_directory(line->dataDir))
        {
            std::cerr << "ridgehaul: cannot use the data folder " << line->dataDir << ": "
                      << (code ? code.message() : "not a folder") << '\n';
            return app::kExitMalformed;
        }
        settings.settingsFile = std::filesystem::path(line->dataDir) / engine::StoredSettings::FileName;
    }
    else if (!line->scenarioFile.empty())
    {
        scratch.emplace();
        if (scratch->Path().empty())
        {
            std::cerr << "ridgehaul: cannot create a temporary folder for the settings; give --data-dir\n";
            return app::kExitMalformed;
        }
        settings.settingsFile = scratch->Path() / engine::StoredSettings::FileName;
    }
    else
        settings.settingsFile = engine::StoredSettings::DefaultFile();

    // A scenario (or a run asked for screenshots or its sound) is played headless on the simulated
    // clock; otherwise the player gets a window where a display exists.
    if (!line->headless && line->scenarioFile.empty() && line->screenshotsDir.empty() &&
        line->soundFile.empty() && line->tileEventsFile.empty())
    {
        // These are copies, since `settings` is still needed by the headless run if no window
        // opens.
        app::WindowedSettings windowed;
        windowed.settingsFile = settings.settingsFile;
        windowed.seed = settings.seed;
        windowed.startScene = line->startScene;
        windowed.recordFile = line->recordFile;
        app::WindowedGame game(std::cout, std::move(windowed));
        // An empty result means no window could be opened, and control falls through to the
        // headless run; any number, including a failure code, ends the process here.
        if (const std::optional<int> played = game.Play())
            return *played;
    }

    settings.drawOffscreen = true;
    if (!line->screenshotsDir.empty())
    {
        std::error_code code;
        std::filesystem::create_directories(line->screenshotsDir, code);
        if (code || !std::filesystem::is_directory(line->screenshotsDir))
        {
            std::cerr << "ridgehaul: cannot use the screenshots folder " << line->screenshotsDir << ": "
                      << (code ? code.message() : "not a folder") << '\n';
            return app::kExitMalformed;
        }
        settings.screenshotsFolder = line->screenshotsDir;
    }

    settings.soundFile = line->soundFile;
    settings.tileEventsFile = line->tileEventsFile;
    // `settings` is moved from here, so every field must be filled in before this line.
    app::ScenarioRunner runner(std::cout, std::move(settings));
    return runner.RunText(text, name);
}
