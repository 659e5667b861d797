/*
 * Checks how a screenshot gets its file name, folder and size, how the saved notice reports
 * success or failure, and where the watermark is blended in. The naming tests run a whole engine
 * on a simulated clock, with a temporary folder as the documents folder, so complete paths can be
 * compared as text. ScreenShotName makes the folder, picks a free name and fails when the folder
 * cannot be made. The watermark tests need no engine and work on small images in memory.
 */
#include "photomode/ScreenShotter.h"
#include "photomode/ScreenshotSavedManager.h"
#include "photomode/ScreenshotWatermark.h"
#include "platform/engine/render/FrameCapture.h"
#include "platform/ui/Screen.h"
#include "support/EngineTest.h"

#include <cstdlib>
#include <ctime>
#include <fstream>

using namespace engine;
using namespace Veldra;
using Res = VeldraConstants::ScreenshotResolution;

namespace
{

/// A screenshot component over a camera, with the documents folder in the test's own folder,
/// local time in UTC and the clock at 2026-12-24 21:30:00.
class ScreenshotNamingTest : public ::testing::Test
{
protected:
    // The time zone is set before the engine exists, so no local time is worked out in the
    // machine's own zone. tzset makes the C library read the variable again.
    ScreenshotNamingTest()
    {
        ::setenv("TZ", "UTC", 1);
        ::tzset();
        EngineOptions options;
        // The start is in milliseconds since 1970 in UTC: 1,798,147,800 seconds is 2026-12-24
        // 21:30:00, which the names show as 20261224213000.
        options.clock = std::make_unique<SimulatedClock>(1.0 / 60.0, 1'798'147'800'000);
        options.settingsFile = m_folder.Path() / "settings.json";
        m_engine = std::make_unique<Engine>(std::move(options));
        m_engine->App().SetDocumentsFolder(m_folder.Path() / "Documents");
        SceneObject* cameraObject = m_engine->CreateObject("Main Camera");
        cameraObject->SetTag("MainCamera");
        cameraObject->AddComponent<Camera>();
        camera = cameraObject;
        shotter = m_engine->CreateObject("Screen Shotter")->AddComponent<ScreenShotter>();
    }
    // The zone belongs to the whole process, so it is cleared for the tests that follow.
    ~ScreenshotNamingTest() override
    {
        ::unsetenv("TZ");
        ::tzset();
    }

    std::string Folder() const { return (m_folder.Path() / "Documents" / "Halvorn Works/Veldra").string(); }

    // Members are destroyed in reverse order, so the engine goes first, while the log capture and
    // the folder it uses still exist.
    testing_support::TempFolder m_folder;
    LogCapture m_log;
    std::unique_ptr<Engine> m_engine;
    SceneObject* camera = nullptr;
    ScreenShotter* shotter = nullptr;
};

TEST_F(ScreenshotNamingTest, NameCarriesTimeSizePositionAndHeadingCutTowardsZero)
{
    // Cutting towards zero turns -12.7 into -12, where rounding down would give -13. The fractions
    // stay clear of whole numbers, so the small error of passing the heading through a quaternion
    // cannot change a digit.
    camera->Node().SetPosition({-12.7f, 105.2f, 300.9f});
    camera->Node().SetRotation(Quaternion::Euler(0.0f, 271.4f, 0.0f));
    std::string name;
    ASSERT_TRUE(shotter->ScreenShotName(1920, 1080, name));
    EXPECT_EQ(name, Folder() + "/Grab 20261224213000 w1920h1080 x-12y105z300r271.png");

    // The same cut at its edges: 0.9 and -0.9 both become 0, without a minus sign, and 359.9 stays
    // 359 instead of reaching 360.
    const struct
    {
        VeldraConstants::ImageFileType format;
        const char* extension;
    } formats[] = {{VeldraConstants::ImageFileType::Exr, ".exr"},
                   {VeldraConstants::ImageFileType::Jpg, ".jpg"},
                   {VeldraConstants::ImageFileType::Tga, ".tga"}};
    for (const auto& f : formats)
        EXPECT_EQ(ScreenShotter::BaseName("/f", "20260101000000", 8, 6, {0.9f, -0.9f, 0}, 359.9f, f.format),
                  std::string("/f/Grab 20260101000000 w8h6 x0y0z0r359") + f.extension);
}

TEST_F(ScreenshotNamingTest, TwoShotsInOneSecondGetACounterInsteadOfOverwriting)
{
    std::string first;
    ASSERT_TRUE(shotter->ScreenShotName(640, 480, first));
    // Puts a real file under the first name, which makes it taken. The folder is already there,
    // because ScreenShotName made it. The counter starts at 2, so the unnumbered shot counts as
    // the first.
    std::ofstream(first) << "taken";
    std::string second;
    ASSERT_TRUE(shotter->ScreenShotName(640, 480, second));
    EXPECT_EQ(second, Folder() + "/Grab 20261224213000 w640h480 x0y0z0r0 2.png");
    std::ofstream(second) << "taken";
    std::string third;
    ASSERT_TRUE(shotter->ScreenShotName(640, 480, third));
    EXPECT_EQ(third, Folder() + "/Grab 20261224213000 w640h480 x0y0z0r0 3.png");

    // A shot still being drawn reserves its name too.
    shotter->m_useScreenSize = false;
    // A size not used above, so no file has this name yet and the 2 below can only come from the
    // pending shot.
    shotter->m_targetWidth = 100;
    shotter->m_targetHeight = 50;
    // No frame runs after this, so the shot is still waiting when the next name is asked for.
    shotter->TakeScreenshotAndSave();
    std::string next;
    ASSERT_TRUE(shotter->ScreenShotName(100, 50, next));
    EXPECT_EQ(next, Folder() + "/Grab 20261224213000 w100h50 x0y0z0r0 2.png");
}

TEST_F(ScreenshotNamingTest, TheShownFolderLosesItsFirstFortyCharactersWhenLonger)
{
    const std::string fifty(50, 'a');
    // 50 characters less 40 leave 10. Exactly 40 is not longer than the limit, so that text stays
    // whole.
    EXPECT_EQ(ScreenShotter::ShortenedPath(fifty, 40), std::string(10, 'a'));
    EXPECT_EQ(ScreenShotter::ShortenedPath(std::string(40, 'b'), 40), std::string(40, 'b'));
    EXPECT_EQ(ScreenShotter::ShortenedPath("short", 40), "short");
    std::string name;
    ASSERT_TRUE(shotter->ScreenShotName(10, 10, name));
    // The length of the temporary path depends on the machine, so both outcomes are allowed for.
    // The field is filled as soon as a name is made, before a picture is taken, and holds the
    // folder without the file name.
    EXPECT_EQ(shotter->m_lastSavedPath, Folder().size() > 40 ? Folder().substr(40) : Folder());
}

TEST_F(ScreenshotNamingTest, PresetsSetTheTargetSizeAndCustomKeepsIt)
{
    const struct
    {
        Res preset;
        int width, height;
    } cases[] = {
        {Res::Resolution640X480, 640, 480},     {Res::Resolution800X600, 800, 600},
        {Res::Resolution1280X720, 1280, 720},   {Res::Resolution1366X768, 1366, 768},
        {Res::Resolution1600X900, 1600, 900},   {Res::Resolution1920X1080, 1920, 1080},
        {Res::Resolution2560X1440, 2560, 1440}, {Res::Resolution3840X2160, 3840, 2160},
        {Res::Resolution7680X4320, 7680, 4320}, {Res::Custom, 7680, 4320}, // keeps the previous size
    };
    for (const auto& c : cases)
    {
        // One component goes through all the rows in order, so the Custom row has to stay behind
        // the 7680x4320 row whose size it expects.
        shotter->UpdateScreenshotResolution(c.preset);
        EXPECT_EQ(shotter->m_targetWidth, c.width) << static_cast<int>(c.preset);
        EXPECT_EQ(shotter->m_targetHeight, c.height) << static_cast<int>(c.preset);
    }
}

TEST_F(ScreenshotNamingTest, AMissingFolderIsMadeAndOneThatCannotBeFailsTheShotAndTheNotice)
{
    // The documents folder's parent does not exist yet: the whole path is made.
    m_engine->App().SetDocumentsFolder(m_folder.Path() / "not" / "there");
    std::string name;
    ASSERT_TRUE(shotter->ScreenShotName(10, 10, name));
    EXPECT_TRUE(
        std::filesystem::is_directory(m_folder.Path() / "not" / "there" / "Halvorn Works" / "Veldra"));

    // A file stands where the folder should be.
    std::ofstream(m_folder.Path() / "blocked") << "a file";
    // A folder cannot be made beneath a regular file, so this fails on any machine without
    // changing permissions.
    m_engine->App().SetDocumentsFolder(m_folder.Path() / "blocked");
    SceneObject* noticeObject = m_engine->CreateObject("Notice");
    SceneObject* textObject = m_engine->CreateObject("Saved Text", noticeObject);
    auto* text = textObject->AddComponent<ui::Text>();
    text->SetText("Screenshot saved");
    // The notice is added while its object is inactive and gets its text before being switched on,
    // so its start-up already finds the text. The check below shows that it then hides it.
    noticeObject->SetActive(false);
    auto* notice = noticeObject->AddComponent<ScreenshotSavedManager>();
    notice->m_screenshotSavedText = text;
    noticeObject->SetActive(true);
    EXPECT_FALSE(textObject->ActiveSelf());

    EXPECT_FALSE(shotter->ScreenShotName(10, 10, name));
    // Only asks for the shot; the attempt comes with the next frame. The request has to be dropped
    // on failure too, or each later frame would try again and repeat the error.
    shotter->TakeHiResShot();
    m_engine->Step();
    EXPECT_EQ(m_log.Count(LogLevel::Error, "Cannot take a screenshot: the screenshot folder is missing"), 1);
    EXPECT_FALSE(shotter->m_takeShot);
    // One more frame, after which the notice has to be visible with the failure text in place of
    // the one set above.
    m_engine->Step();
    EXPECT_TRUE(textObject->ActiveSelf());
    EXPECT_EQ(text->GetText(), ScreenshotSavedManager::kFailedText);
    EXPECT_FALSE(m_log.Contains("Took screenshot to: " + name));
}

TEST_F(ScreenshotNamingTest, TheNoticeCountsRealTimeSoItAlsoHidesWhilePaused)
{
    SceneObject* textObject = m_engine->CreateObject("Saved Text");
    auto* text = textObject->AddComponent<ui::Text>();
    auto* notice = m_engine->CreateObject("Notice")->AddComponent<ScreenshotSavedManager>();
    notice->m_screenshotSavedText = text;
    notice->m_screenshotter = shotter;
    notice->m_showTimeInSeconds = 1.0f;
    // Stops game time altogether, so a notice that counted scaled time would never hide.
    m_engine->SetTimeScale(0.0f);
    notice->ShowScreenshotSavedText(); // nothing pending: shows at the end of the frame
    m_engine->Step();
    EXPECT_TRUE(textObject->ActiveSelf());
    // At 1/60 s a frame this is about 66 frames, some six more than the one second the notice
    // stays.
    m_engine->StepSeconds(1.1);
    EXPECT_FALSE(textObject->ActiveSelf());
}

TEST(ScreenshotWatermarkTest, LiesInTheLowerRightCornerClippedToTheShot)
{
    // The mark keeps 10 pixels from the right edge and 8 from the bottom: 1920 - 100 - 10 = 1810.
    // A 150 wide mark on a 100 wide shot keeps 100 - 10 = 90 columns, a 40 high one on 30 rows
    // keeps 30 - 8 = 22, and an 8 wide shot has nothing left inside the margin.
    const struct
    {
        int width, height, markWidth, markHeight;
        Rect placement;
    } cases[] = {
        {1920, 1080, 100, 50, {1810, 8, 100, 50}}, // covers x 1810..1909, y 8..57
        {100, 60, 150, 20, {0, 8, 90, 20}},        // wider than the shot: the left part is cut
        {100, 30, 20, 40, {70, 8, 20, 22}},        // taller than the room above the margin
        {8, 8, 4, 4, {}},                          // no room at all
    };
    for (const auto& c : cases)
    {
        const Rect r = ScreenshotWatermark::Placement(c.width, c.height, c.markWidth, c.markHeight);
        EXPECT_EQ(r.x, c.placement.x) << c.width << "x" << c.height;
        EXPECT_EQ(r.y, c.placement.y);
        EXPECT_EQ(r.width, c.placement.width);
        EXPECT_EQ(r.height, c.placement.height);
    }
}

TEST(ScreenshotWatermarkTest, BlendsByAlphaWithRowsCountedFromTheBottom)
{
    // The shot starts out black, so a pixel the mark does not touch reads 0.
    Image shot(40, 20, PixelFormat::Rgb8);
    Image mark(4, 2, PixelFormat::Rgba8);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            mark.SetPixel(x, y, {1, 1, 1, y == 0 ? 1.0f : 0.5f}); // top row opaque, bottom half
    ScreenShotter::AddWatermark(shot, mark);
    // Placement: x 26..29, rows 8..9 from the bottom = image rows 11 (bottom of the mark) and 10.
    EXPECT_EQ(shot.GetPixel(26, 10).r, 1.0f);
    // Half of white over black is 127.5 of 255, stored in eight bits as 128, hence the odd
    // fraction.
    EXPECT_NEAR(shot.GetPixel(29, 11).r, 128.0f / 255.0f, 1e-6);
    // The pixels just left, right and below the mark have to stay black, which catches a placement
    // that is off by one.
    EXPECT_EQ(shot.GetPixel(25, 10).r, 0.0f);
    EXPECT_EQ(shot.GetPixel(30, 10).r, 0.0f);
    EXPECT_EQ(shot.GetPixel(26, 12).r, 0.0f);

    // Wider than the shot, so 90 columns remain, 0 to 89. Its single row lies 8 above the bottom,
    // which in a 20 high image is row 19 - 8 = 11.
    Image wide(150, 1, PixelFormat::Rgba8);
    for (int x = 0; x < 150; ++x)
        wide.SetPixel(x, 0, {1, 0, 0, 1});
    Image small(100, 20, PixelFormat::Rgb8);
    ScreenShotter::AddWatermark(small, wide); // never writes outside the shot
    EXPECT_EQ(small.GetPixel(0, 11).r, 1.0f);
    EXPECT_EQ(small.GetPixel(89, 11).r, 1.0f);
    EXPECT_EQ(small.GetPixel(90, 11).r, 0.0f);
}

} // namespace
