/*
 * Runs short scenarios with drawing on an off-screen surface and checks the pictures they leave
 * behind. Each case gets its own folder, runs to its expected exit code, and then has the names,
 * size and content of its pictures checked.
 */
#include "app/HeadlessScreen.h"

#include "app/ScenarioRunner.h"
#include "platform/render/ImageDecoder.h"
#include "platform/render/OffscreenSurface.h"
#include "support/EngineTest.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace app
{
namespace
{

/// Number of distinct colours among a sample of the picture's pixels.
std::size_t SampledColours(const engine::Image& image)
{
    std::set<std::tuple<float, float, float>> colours;
    // One pixel in eight each way is enough to tell a drawn picture from a blank one: 1280 by 720
    // gives 160 times 90, or 14400 samples.
    for (int y = 0; y < image.Height(); y += 8)
        for (int x = 0; x < image.Width(); x += 8)
        {
            const engine::Color c = image.GetPixel(x, y);
            colours.insert({c.r, c.g, c.b});
        }
    return colours.size();
}

TEST(HeadlessScreenTest, RunsKeepAPictureOfEachSettledSceneAndOfTheLastFrameEvenWhenTheyFail)
{
    if (!engine::OffscreenSurface::Create())
        GTEST_SKIP() << "this machine offers no off-screen OpenGL";
    struct Case
    {
        const char* scenario;
        ExitCode exit;
        std::vector<std::string> pictures;
    };
    // File names hold a running number and the scene, with "end" marking the last frame. The wait
    // of 3 s in the first case gives the main menu time to settle and get a picture of its own;
    // the second case fails at once, so just the end picture shows it.
    const Case cases[] = {
        {"expect scene Main_Menu within 15\nwait 3\n",
         kExitPassed,
         {"01-Splash.png", "02-Main_Menu.png", "03-end-Main_Menu.png"}},
        // A failure leaves the picture of the frame it failed in.
        {"expect scene Main_Menu within 15\nexpect menu Nowhere\n",
         kExitFailed,
         {"01-Splash.png", "02-end-Main_Menu.png"}},
    };
    for (const Case& c : cases)
    {
        testing_support::TempFolder folder;
        const std::filesystem::path shots = folder.Path() / "shots";
        std::filesystem::create_directories(shots);
        RunSettings settings;
        settings.settingsFile = folder.Path() / "settings.json";
        settings.drawOffscreen = true;
        settings.screenshotsFolder = shots;
        std::ostringstream out;
        EXPECT_EQ(ScenarioRunner(out, std::move(settings)).RunText(c.scenario, "shots.scn"), c.exit);

        std::set<std::string> written;
        for (const auto& entry : std::filesystem::directory_iterator(shots))
            written.insert(entry.path().filename().string());
        // Comparing whole sets also catches a picture too many.
        EXPECT_EQ(written, std::set<std::string>(c.pictures.begin(), c.pictures.end())) << c.scenario;
        for (const std::string& name : c.pictures)
        {
            const std::optional<engine::Image> picture = engine::ImageDecoder::Read(shots / name);
            ASSERT_TRUE(picture) << name;
            EXPECT_EQ(picture->Width(), 1280);
            EXPECT_EQ(picture->Height(), 720);
            EXPECT_GT(SampledColours(*picture), 4u) << name << " is blank";
        }
        EXPECT_NE(out.str().find(std::to_string(c.pictures.size()) + " screenshots in " + shots.string()),
                  std::string::npos)
            << out.str();
    }
}

} // namespace
} // namespace app
