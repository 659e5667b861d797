/*
 * Follows the manager's load progress from start to end or time-out, through the events it raises
 * and through the loading screen that shows it. Loaders are placed before the manager starts, so
 * the tiles they reference are there to be counted when tracking begins. StartRecording turns the
 * four events into strings in m_events, whose order the tests compare. Time is driven by hand
 * through m_now and stepped frames, which makes the ten-second limit exact.
 */
#include "StreamingTest.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "world/streaming/VeldraLoadingScreen.h"

using namespace Veldra;
using streaming_test::StreamingTest;

namespace
{
class LoadProgressTest : public StreamingTest
{
protected:
    /// Starts the manager with a recorder of its four events.
    void StartRecording()
    {
        // The handlers are attached before the first step, so that the started event is recorded
        // too.
        StartManager(false);
        m_manager->OnLoadProgressStarted.Subscribe([this] { m_events.push_back("started"); });
        // std::to_string writes six decimals, which is why the tests expect texts such as "updated
        // 0.111111".
        m_manager->OnLoadProgressUpdated.Subscribe([this](float p)
                                                   { m_events.push_back("updated " + std::to_string(p)); });
        m_manager->OnLoadProgressEnded.Subscribe([this] { m_events.push_back("ended"); });
        m_manager->OnLoadProgressTimeOut.Subscribe(
            [this](const auto& missing) { m_events.push_back("timeout " + std::to_string(missing.size())); });
        E().Step();
    }
    // The last two arguments are half edge lengths, in metres either side of `at`; an impostor
    // half of 0 leaves a box without volume.
    TerrainLoader* MakeLoader(engine::Vector3 at, double regularHalf, double impostorHalf)
    {
        engine::SceneObject* truck = Make("Truck");
        truck->Node().SetPosition(at);
        auto* loader = truck->AddComponent<TerrainLoader>();
        loader->m_loadingBoundsRegular->center(Vector3Double(at));
        loader->m_loadingBoundsRegular->extents({regularHalf, regularHalf, regularHalf});
        loader->m_loadingBoundsImpostor->center(Vector3Double(at));
        loader->m_loadingBoundsImpostor->extents({impostorHalf, impostorHalf, impostorHalf});
        loader->m_loadMode = LoadMode::RuntimeAlways;
        return loader;
    }
    std::vector<std::string> m_events;
};
} // namespace

TEST_F(LoadProgressTest, NothingReferencedEndsInTheFirstFrame)
{
    StartRecording();
    E().Step();
    // With no tiles to count, progress has to be 0 rather than the NaN of a division by zero. Here
    // the update comes after the end, while a run that loads tiles reports its last update before
    // it.
    EXPECT_EQ(m_events, (std::vector<std::string>{"started", "ended", "updated 0.000000"}));
    EXPECT_FALSE(m_manager->m_progressTrackingRunning);
}

TEST_F(LoadProgressTest, CountsImpostorOnlyTilesOnceAndBothKindsAsRegular)
{
    // Regular box over 1 tile, impostor box over 9: one regular, eight impostor-only tiles.
    MakeLoader({96, 0, 96}, 20, 70);
    StartRecording();
    ASSERT_EQ(m_events.front(), "started");
    int regular = 0, impostorOnly = 0;
    for (const auto& t : m_storage->m_terrainScenes)
    {
        // The regular box spans 76 to 116 and the impostor box 26 to 166 in x and z, so the middle
        // tile lies in both. It counts as regular alone, which keeps the total at nine instead of
        // ten.
        regular += !t->m_regularReferences.empty();
        impostorOnly += t->m_regularReferences.empty() && !t->m_impostorReferences.empty();
    }
    EXPECT_EQ(regular, 1);
    EXPECT_EQ(impostorOnly, 8);
    Settle(40);
    EXPECT_EQ(m_events.back(), "ended");
    EXPECT_EQ(m_events[m_events.size() - 2], "updated 1.000000");
    EXPECT_EQ(std::count(m_events.begin(), m_events.end(), "ended"), 1);
    // Progress grows in steps of a ninth.
    EXPECT_NE(std::find(m_events.begin(), m_events.end(), "updated 0.111111"), m_events.end());
}

TEST_F(LoadProgressTest, TimesOutAfterTenSecondsWithoutChangeAndReportsTheMissingTiles)
{
    MakeLoader({32, 0, 32}, 20, 0);
    // Without its file the tile can never finish loading, so progress stands still and only the
    // time-out can end tracking.
    std::filesystem::remove(m_folder.Path() / "world" / tools::WorldGenerator::TileFileName(0, 0, "Regular"));
    StartRecording();
    m_now += 10000;
    E().Step();
    EXPECT_EQ(std::count(m_events.begin(), m_events.end(), "timeout 1"), 0)
        << "exactly 10 s is still waiting";
    // One millisecond more passes the limit, which has to be exceeded and not just reached.
    m_now += 1;
    E().Step();
    EXPECT_EQ(m_events.back(), "ended");
    // The time-out, with its number of missing tiles, is raised first and the end after it, so a
    // listener that waits only for the end is released in this case as well.
    EXPECT_EQ(m_events[m_events.size() - 2], "timeout 1");
    EXPECT_FALSE(m_manager->m_progressTrackingRunning);
}

// Two advances already add up to 18 s, beyond the limit of 10 s, so the wait has to be measured
// from the last change and not from the start.
TEST_F(LoadProgressTest, ProgressThatKeepsChangingNeverTimesOut)
{
    MakeLoader({128, 0, 128}, 100, 0);
    StartRecording();
    // Every tile loads one operation per 100 ms; with the clock 9 s apart between loads progress
    // still changes each time and tracking goes on.
    for (int i = 0; i < 40 && m_manager->m_progressTrackingRunning; ++i)
        Advance(9000);
    EXPECT_EQ(std::count_if(m_events.begin(), m_events.end(),
                            [](const auto& e) { return e.starts_with("timeout"); }),
              0);
    EXPECT_EQ(m_events.back(), "ended");
}

TEST_F(LoadProgressTest, LoadingScreenShowsProgressFadesAndLogsTimeOuts)
{
    engine::SceneObject* overlay = Make("Loading Screen");
    auto* canvas = overlay->AddComponent<engine::ui::Canvas>();
    auto* image = Make("Backdrop", overlay)->AddComponent<engine::ui::Image>();
    auto* slider = Make("Bar", overlay)->AddComponent<engine::ui::Slider>();
    auto* text = Make("Label", overlay)->AddComponent<engine::ui::Text>();
    auto* screen = overlay->AddComponent<VeldraLoadingScreen>();
    screen->m_canvas = canvas;
    screen->m_image = image;
    screen->m_progressBar = slider;
    screen->m_text = text;
    // The overlay is inactive when the manager starts, so the manager has to find the screen on an
    // inactive object and activate it.
    overlay->SetActive(false);
    EXPECT_EQ(screen->m_fadeOutSpeed, 2.0f) << "a screen that cannot fade would never go";

    MakeLoader({32, 0, 32}, 20, 0);
    std::filesystem::remove(m_folder.Path() / "world" / tools::WorldGenerator::TileFileName(0, 0, "Regular"));
    StartManager();
    EXPECT_TRUE(overlay->ActiveInHierarchy()) << "the manager's start-up shows it";
    EXPECT_EQ(m_manager->m_loadingScreen.Get(), screen);
    // This step runs before the clock jumps, so that the wait is under way when 10001 ms pass at
    // once.
    E().Step();
    m_now += 10001;
    E().Step();
    EXPECT_EQ(m_log.Count("Loading Progress Timed Out! Missing Terrain Scenes:"), 1);
    // The whole text is matched, with its \r\n line ends and the comma left after the last
    // reference. The impostor's reference list is empty because the tile is referenced as regular
    // only.
    EXPECT_EQ(
        m_log.Count(
            "Regular Load State: Unloaded \r\nRegular Path: " + Tile(0, 0).m_scenePath +
            " \r\nRegular References: Truck, \r\n\r\nImpostor Load State: Unloaded \r\nImpostor Path: " +
            Tile(0, 0).m_impostorScenePath + " \r\nReferences: \r\n\r\n"),
        1);
    EXPECT_EQ(m_log.Count("##########################################"), 2);
    EXPECT_TRUE(screen->m_fadeout);
    // The bar's object is deactivated, but for the label only the component is disabled; both go
    // at once while the canvas stays up for the fade.
    EXPECT_FALSE(slider->Object().ActiveInHierarchy());
    EXPECT_FALSE(text->Enabled());
    // A fade from 1 at speed 2 takes 0.5 s, so 0.6 s leaves some margin.
    E().StepSeconds(0.6);
    EXPECT_FALSE(canvas->Enabled()) << "faded out within half a second at speed 2";
    EXPECT_FALSE(screen->m_fadeout);
}

TEST_F(LoadProgressTest, ALoadingScreenActivatedAfterTrackingEndedStillGoes)
{
    StartManager();
    E().Step();
    // The end event has already been raised, so a screen that only waited for it would stay up for
    // good.
    ASSERT_FALSE(m_manager->m_progressTrackingRunning);
    engine::SceneObject* overlay = Make("Loading Screen");
    auto* canvas = overlay->AddComponent<engine::ui::Canvas>();
    auto* screen = overlay->AddComponent<VeldraLoadingScreen>();
    // Image, bar and text are left unset, so the screen has to close with the canvas alone.
    screen->m_canvas = canvas;
    E().StepFrames(2);
    EXPECT_FALSE(canvas->Enabled());
}
