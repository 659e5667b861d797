/*
 * Tests running scenarios at two levels. ScenarioRunnerTest drives a ScenarioRunner inside the
 * test process on tiny build lists and reads its exit code and its report. GameExecutableTest
 * starts the built game through RunGame and checks the process exit code and the printed text,
 * which covers the command line options as well. Both keep what they write in a temporary folder
 * that belongs to the single test.
 */
#include "app/ScenarioRunner.h"

#include "platform/engine/Engine.h"
#include "support/EngineTest.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace app
{
namespace
{

/// A build list of one empty scene "Tiny".
void TinyBuildList(engine::SceneManager& scenes)
{
    // The empty second argument stands for a scene with nothing to build, so the scenarios here
    // depend on no game content.
    scenes.AddToBuildList("Tiny", {});
}

class ScenarioRunnerTest : public ::testing::Test
{
protected:
    // Each call builds a fresh runner, but the report is appended to the shared stream. A test
    // that called this twice would find the text of both runs in out.
    ExitCode RunText(const std::string& text,
                     std::function<void(engine::SceneManager&)> buildList = TinyBuildList)
    {
        RunSettings settings;
        settings.settingsFile = folder.Path() / "settings.json";
        settings.buildList = std::move(buildList);
        ScenarioRunner runner(out, std::move(settings));
        return runner.RunText(text, "t.scn");
    }

    testing_support::TempFolder folder;
    std::ostringstream out;
};

TEST_F(ScenarioRunnerTest, PlaysEveryStepAndSummarises)
{
    EXPECT_EQ(RunText("expect scene Tiny\nwait 2\nsetting set levelAt 4\nexpect setting levelAt 4\n"),
              kExitPassed);
    EXPECT_NE(out.str().find("[   0.017] line 1: expect scene Tiny\n"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("[   2.017] line 3: setting set levelAt 4\n"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("t.scn: passed, 4 steps, 2 expectations held, 2.017 s simulated\n"),
              std::string::npos)
        << out.str();
}

TEST_F(ScenarioRunnerTest, StopsAtTheFirstFailedStep)
{
    EXPECT_EQ(RunText("expect scene Tiny\n\nexpect scene Other\nsetting set reached 1\n"), kExitFailed);
    EXPECT_NE(out.str().find("FAILED line 3: expect scene Other: the active scene is \"Tiny\""),
              std::string::npos)
        << out.str();
    EXPECT_EQ(out.str().find("line 4"), std::string::npos) << "no step runs after a failure";
}

TEST_F(ScenarioRunnerTest, MalformedScenarioRunsNothing)
{
    EXPECT_EQ(RunText("setting set played 1\nwait forever\n"), kExitMalformed);
    EXPECT_NE(out.str().find("t.scn:2: the wait must be a number, not \"forever\""), std::string::npos)
        << out.str();
    EXPECT_EQ(out.str().find("line 1"), std::string::npos) << out.str();
}

TEST_F(ScenarioRunnerTest, TheGameQuittingBeforeTheLastStepFails)
{
    // The scene quits the application while it is being built, so the quit is already pending when
    // the first step is due, and that step is the one reported.
    auto quitting = [](engine::SceneManager& scenes)
    { scenes.AddToBuildList("Quitter", [](engine::Engine& e) { e.App().Quit(); }); };
    EXPECT_EQ(RunText("wait 1\nexpect scene Quitter\n", quitting), kExitFailed);
    EXPECT_NE(out.str().find("FAILED line 1: wait 1: the game quit before this step"), std::string::npos)
        << out.str();
}

// --- The real executable ------------------------------------------------------------------------

struct GameRun
{
    // This value remains when the game could not be started at all, so it cannot be mistaken for
    // an exit code, which is never negative.
    int exitCode = -1;
    std::string output;
};

/// Runs the game with `arguments` (paths without spaces or quotes) and collects its output.
GameRun RunGame(const std::string& arguments)
{
    // Appended piece by piece: GCC 12 reports a false -Warray-bounds for the chain of `+`.
    std::string command = RIDGEHAUL_EXECUTABLE;
    command += ' ';
    command += arguments;
    // popen passes on only the standard output, so the error output is joined to it; otherwise
    // messages printed there would be missing from the result.
    command += " 2>&1";
    GameRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return run;
    std::array<char, 4096> buffer{};
    // fgets returns at most 4095 characters at a time. A longer line arrives in several pieces,
    // which join up again as they are appended.
    while (std::fgets(buffer.data(), buffer.size(), pipe))
        run.output += buffer.data();
    // pclose waits for the game to end and returns a wait status, not the exit code itself. The
    // code is taken out only after a normal exit; a game ended by a signal yields -1.
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

class GameExecutableTest : public ::testing::Test
{
protected:
    std::string Write(const std::string& name, const std::string& text)
    {
        const std::filesystem::path path = folder.Path() / name;
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the game is started on it.
        std::ofstream(path) << text;
        return path.string();
    }
    std::string DataDir() const { return "--data-dir " + (folder.Path() / "data").string(); }

    testing_support::TempFolder folder;
};

// With no --scenario option the game plays a scenario that it reports as "start-up", and its
// fourth line waits for the main menu.
TEST_F(GameExecutableTest, HeadlessStartPlaysTheSplashIntoTheMainMenu)
{
    const GameRun run = RunGame("--headless " + DataDir());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("line 4: expect menu MainMenu"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("start-up: passed"), std::string::npos) << run.output;
}

TEST_F(GameExecutableTest, TheBundledTourPasses)
{
    const GameRun run = RunGame("--headless --scenario " RIDGEHAUL_SOURCE_DIR "/content/scenarios/tour.scn");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("tour.scn: passed"), std::string::npos) << run.output;
}

TEST_F(GameExecutableTest, TheSoundScenarioPasses)
{
    const GameRun run = RunGame("--headless --scenario " RIDGEHAUL_SOURCE_DIR "/content/scenarios/sound.scn");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("sound.scn: passed"), std::string::npos) << run.output;
}

TEST_F(GameExecutableTest, TheSoundOfAHeadlessRunGoesIntoAWaveFile)
{
    const std::string wav = (folder.Path() / "run.wav").string();
    const GameRun run =
        RunGame("--scenario " + Write("menu.scn", "expect scene Main_Menu within 10\nwait 1\n") +
                " --sound-file " + wav);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("the run's sound is in " + wav), std::string::npos) << run.output;
    std::ifstream in(wav, std::ios::binary);
    // A wave file starts with "RIFF", then a four-byte size, then "WAVE", so twelve bytes are
    // enough to recognise it. The size in the middle is not checked.
    std::string header(12, '\0');
    in.read(header.data(), 12);
    EXPECT_EQ(header.substr(0, 4), "RIFF");
    EXPECT_EQ(header.substr(8, 4), "WAVE");
    // 16-bit stereo at 48 kHz for the whole run: the splash and a second of the main menu.
    EXPECT_GT(std::filesystem::file_size(wav), 4 * 48000 * 4u);
}

// The three exit codes are 0 for passed, 1 for a failed step and 2 for input that cannot be run,
// which covers a malformed scenario, a missing file and an unknown option. The Write calls run
// while the table is filled, so the files exist before the first game starts.
TEST_F(GameExecutableTest, ExitCodesTellPassedFailedAndMalformedApart)
{
    const struct
    {
        std::string arguments;
        int exitCode;
        const char* output;
    } cases[] = {
        {"--headless --scenario " + Write("bad.scn", "wait 1\n\njump\n"), 2,
         "bad.scn:3: unknown step \"jump\""},
        {"--headless --scenario " +
             Write("fail.scn", "expect scene Main_Menu within 10\nexpect menu GameMenu\n"),
         1, "FAILED line 2: expect menu GameMenu: the menu on top is \"MainMenu\""},
        {"--headless --scenario " + (folder.Path() / "missing.scn").string(), 2, "missing.scn: no such file"},
        {"--headless --fast", 2, "ridgehaul: unknown option \"--fast\""},
        {"--headless --scenario " + Write("ok.scn", "setting set levelAt 3\n") + " " + DataDir(), 0,
         "ok.scn: passed"},
    };
    for (const auto& c : cases)
    {
        const GameRun run = RunGame(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments << "\n" << run.output;
        EXPECT_NE(run.output.find(c.output), std::string::npos) << c.arguments << "\n" << run.output;
    }
    // Only the last case passes a data folder, so the stored setting found here can come from that
    // run alone.
    std::ifstream settings(folder.Path() / "data" / "settings.json");
    std::stringstream stored;
    stored << settings.rdbuf();
    EXPECT_NE(stored.str().find("levelAt"), std::string::npos) << "--data-dir keeps the settings there";
}

} // namespace
} // namespace app
