#include "app/ScenarioRunner.h"
#include "support/EngineTest.h"

#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace app
{
namespace
{

/// The bundled tour with the simulated network left to its own pacing, followed by a player who
/// keeps asking for interstitials (Play, Back in the main menu every 12 s) for ten minutes.
std::string BusyTenMinutes()
{
    std::ifstream tour(RIDGEHAUL_SOURCE_DIR "/content/scenarios/tour.scn");
    std::string text;
    for (std::string line; std::getline(tour, line);)
        if (line != "ads interstitial unavailable" && line != "press Quit")
            text += line + "\n";
    // The pause at the end of the tour may bring an interstitial: wait for it to go.
    text += "wait 6\npress Resume\npress Pause\nwait 6\npress \"Main Menu\"\nwait 3\n";
    for (int i = 0; i < 45; ++i)
        text += "press Play\nwait 6\npress Back\nwait 6\n";
    return text;
}

/// Simulated seconds at which a full-screen advertisement went on screen.
std::vector<double> FullScreenAdTimes(const std::string& output)
{
    static const std::regex shown(R"(\[\s*([0-9.]+)\] Ads: (interstitial|rewarded) shown)");
    std::vector<double> times;
    for (auto it = std::sregex_iterator(output.begin(), output.end(), shown); it != std::sregex_iterator(); ++it)
        times.push_back(std::stod((*it)[1].str()));
    return times;
}

TEST(AdPacingTest, ABusyPlayerSeesAtMostFiveFullScreenAdsInTenMinutesAndNoInterstitialBeforeALevelEnds)
{
    testing_support::TempFolder folder;
    RunSettings settings;
    settings.settingsFile = folder.Path() / "settings.json";
    std::ostringstream out;
    ScenarioRunner runner(out, std::move(settings));
    ASSERT_EQ(runner.RunText(BusyTenMinutes(), "busy.scn"), kExitPassed) << out.str();

    const std::vector<double> times = FullScreenAdTimes(out.str());
    ASSERT_FALSE(times.empty()) << "the refill's rewarded advertisement at least";
    int inTenMinutes = 0;
    for (double t : times)
        inTenMinutes += t < 600.0 ? 1 : 0;
    EXPECT_LE(inTenMinutes, 5) << out.str();
    const std::string text = out.str();
    const auto firstInterstitial = text.find("Ads: interstitial shown");
    ASSERT_NE(firstInterstitial, std::string::npos) << "a paced network still shows some";
    EXPECT_LT(text.find("Ads: first level finished"), firstInterstitial);
}

} // namespace
} // namespace app
