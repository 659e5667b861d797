/*
 * Plays bundled scenario files through a ScenarioRunner inside the test process, one parameterised
 * test for each file name, and expects the runner to report kExitPassed.
 */
#include "app/ScenarioRunner.h"
#include "support/EngineTest.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace app
{
namespace
{

/// Each bundled scenario file besides the tour, played headless on the game's build list.
class ScenarioFilesTest : public ::testing::TestWithParam<const char*>
{
};

TEST_P(ScenarioFilesTest, Passes)
{
    testing_support::TempFolder folder;
    RunSettings settings;
    // The settings live in this test's own temporary folder, so values stored by one scenario
    // cannot leak into the next.
    settings.settingsFile = folder.Path() / "settings.json";
    std::ostringstream out;
    ScenarioRunner runner(out, std::move(settings));
    const std::string path = std::string(RIDGEHAUL_SOURCE_DIR "/content/scenarios/") + GetParam();
    std::ifstream file(path);
    ASSERT_TRUE(file) << path;
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_EQ(runner.RunText(text.str(), GetParam()), kExitPassed) << out.str();
}

INSTANTIATE_TEST_SUITE_P(Bundled, ScenarioFilesTest, ::testing::Values("edge-cases.scn", "short-drive.scn"));

} // namespace
} // namespace app
