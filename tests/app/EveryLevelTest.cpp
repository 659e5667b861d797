// Every mission is played through the game's own menus by the scenario runner: the autopilot
// drives into each failure zone (the level is lost and replayed) and finally along the road into
// the goal (the level is won).
#include "app/ScenarioRunner.h"
#include "content/levels/LevelProfile.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace app
{
namespace
{

std::string LevelScenario(int number, const std::string& scene)
{
    std::ostringstream s;
    s << "expect scene Main_Menu within 10\n"
         "ads interstitial unavailable\n"
         "setting set \"levelAt\" 7\n"
         "press Play\n"
         "press Missions\n"
         "press \"Level "
      << number << "\"\n"
      << "expect scene " << scene << " within 10\n"
      << "wait 1\n"
         "press Close\n"; // the first run's cross-promotion offer
    for (const char* zone : {"Water", "Barrier", "Cliff"})
        s << "wait 1\n"
          << "drive into \"" << zone << "\" within 90\n"
          << "expect menu LevelLoseMenu\n"
             "press Replay\n"
             "expect scene "
          << scene << " within 10\n";
    s << "wait 1\n"
         "drive to goal within 400\n"
         "expect menu LevelCompleteMenu\n";
    return s.str();
}

class EveryLevelTest : public ::testing::TestWithParam<int>
{
protected:
    testing_support::TempFolder folder;
};

TEST_P(EveryLevelTest, FailureZonesLoseAndTheAutopilotWins)
{
    const int number = GetParam();
    const content::LevelProfile& level = content::LevelProfile::Missions()[number - 1];
    std::ostringstream out;
    RunSettings settings;
    settings.settingsFile = folder.Path() / "settings.json";
    ScenarioRunner runner(out, std::move(settings));
    EXPECT_EQ(runner.RunText(LevelScenario(number, level.sceneName), level.sceneName + ".scn"), kExitPassed)
        << out.str();
}

INSTANTIATE_TEST_SUITE_P(EveryMission, EveryLevelTest,
                         ::testing::Range(1, static_cast<int>(content::LevelProfile::Missions().size()) + 1));

} // namespace
} // namespace app
