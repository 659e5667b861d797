/*
 * Drives photo mode through its rows and buttons in a small scene and compares three things: the
 * engine's settings, the record of current values and the record saved at opening. The usual path
 * is Open, then Drag or Choose on a row, then Close, with the engine's state read before and
 * after. Opening and closing go through the same toggle on the UI configuration and need a frame
 * to take effect. The scene profile link and the pipeline override outlive a test, so TearDown
 * clears both. The label and system text tests at the end need no scene.
 */
#include "content/photomode/PhotoModeScreen.h"
#include "photomode/ActivePipeline.h"
#include "photomode/PhotoMode.h"
#include "photomode/PhotoModeColorPicker.h"
#include "photomode/SceneProfileLink.h"
#include "photomode/ScreenShotter.h"
#include "photomode/SystemMetrics.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Light.h"
#include "support/EngineTest.h"
#include "ui/UIConfiguration.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace Veldra;

namespace
{

/// A scene profile whose selected lighting profile a test can change.
struct TestSceneProfile : SceneLightingSelection
{
    int selected = 0;
    int SelectedLightingProfileIndex() const override { return selected; }
};

/// A small scene: a camera, a sun, the screenshot component and the toolkit's canvas controller
/// with the game's photo mode template.
class PhotoModeControllerTest : public testing_support::EngineTest
{
protected:
    void SetUp() override
    {
        // Camera angles, sun angles and sun colour are distinctive numbers, because later tests
        // expect to find them again in the values saved at opening: a roll of 12, a sun pitch of
        // 50, a sun rotation of 330.
        SceneObject* cameraObject = Make(m_cameraName);
        cameraObject->SetTag("MainCamera");
        cameraObject->Node().SetPosition({1.0f, 20.0f, 3.0f});
        cameraObject->Node().SetRotation(Quaternion::Euler(10.0f, 30.0f, 12.0f));
        playerCamera = cameraObject->AddComponent<Camera>();
        sun = Make("Sun")->AddComponent<Light>();
        sun->Node().SetRotation(Quaternion::Euler(50.0f, 330.0f, 0.0f));
        sun->SetColor({1.0f, 0.9f, 0.8f, 1.0f});
        shotter = Make("Screen Shotter")->AddComponent<ScreenShotter>();
        config = Make("Veldra UI")->AddComponent<UIConfiguration>();
        config->m_photoMode = content::PhotoModeScreen::Template();
        // Known pacing values, read back by the start values test as 0 and 60.
        E().App().Quality().vSyncCount = 0;
        E().App().SetTargetFrameRate(60);
        E().Step();
    }
    void TearDown() override
    {
        // A registered profile is a local of the test body and is already destroyed here, so the
        // link has to drop it before the base class takes the engine down.
        SceneProfileLink::Register(nullptr);
        ActivePipeline::Override(std::nullopt);
        EngineTest::TearDown();
    }

    // Must be called while photo mode is closed: the call is a toggle and would close an open one.
    // The returned reference is good until photo mode closes.
    PhotoMode& Open()
    {
        config->ExecuteShowPhotoMode();
        E().Step();
        PhotoMode* photoMode = PhotoMode::Instance();
        EXPECT_NE(photoMode, nullptr);
        return *photoMode;
    }
    void Close()
    {
        config->ExecuteShowPhotoMode();
        E().Step();
        EXPECT_EQ(PhotoMode::Instance(), nullptr);
    }
    /// Moves a slider row as the player does: the handler hears the new value.
    static void Drag(const PhotoMode::RowRef& row, float value)
    {
        // A failed assertion returns from this helper alone; the calling test carries on with the
        // row unchanged.
        ASSERT_TRUE(row);
        row->m_slider->SetValue(value);
    }
    static void Choose(const PhotoMode::RowRef& row, int option)
    {
        ASSERT_TRUE(row);
        row->m_dropdown->SetValue(option);
    }
    // A row that was not made counts as hidden. This reads the row's own active flag, so a hidden
    // parent panel does not matter.
    static bool Shown(const PhotoMode::RowRef& row) { return row && row->Object().ActiveSelf(); }

    std::string m_cameraName = "Main Camera";
    Camera* playerCamera = nullptr;
    Light* sun = nullptr;
    ScreenShotter* shotter = nullptr;
    UIConfiguration* config = nullptr;
};

TEST_F(PhotoModeControllerTest, OpeningTakesOverTheViewAndClosingGivesItBack)
{
    PhotoMode& photoMode = Open();
    Camera* photoCamera = photoMode.m_targetCamera.Get();
    ASSERT_NE(photoCamera, nullptr);
    EXPECT_NE(photoCamera, playerCamera);
    EXPECT_FALSE(playerCamera->Object().ActiveSelf());
    EXPECT_EQ(photoCamera->Node().Position(), playerCamera->Node().Position());
    // Shots come from the camera that is shown.
    EXPECT_EQ(shotter->m_mainCamera.Get(), photoCamera);
    // The roll of the view was captured, so closing can put it back.
    EXPECT_NEAR(photoMode.m_savedPhotoModeValues->m_cameraRoll, 12.0f, 1e-3f);
    Close();
    EXPECT_TRUE(playerCamera->Object().ActiveSelf());
    EXPECT_EQ(shotter->m_mainCamera.Get(), playerCamera);
}

TEST_F(PhotoModeControllerTest, AFlyCamPlayerIsUsedAsItIs)
{
    // The object's name is the one thing that differs from the other tests, and it decides that no
    // separate photo camera is made.
    playerCamera->Object().SetName("FlyCam");
    PhotoMode& photoMode = Open();
    EXPECT_EQ(photoMode.m_targetCamera.Get(), playerCamera);
    EXPECT_FALSE(photoMode.m_photoModeCameraInstantiated);
    EXPECT_TRUE(playerCamera->Object().ActiveSelf());
    EXPECT_EQ(E().FindObject(content::PhotoModeScreen::kCamera), nullptr);
    Close();
    EXPECT_TRUE(playerCamera->Object().ActiveSelf());
}

TEST_F(PhotoModeControllerTest, StartValuesComeFromTheWorldWithoutTheToolkitsGlobalObject)
{
    PhotoMode& photoMode = Open();
    // The saved record is compared with what SetUp put in the scene and the application, so the
    // values must have been read from there and not from defaults.
    const PhotoModeValues& saved = *photoMode.m_savedPhotoModeValues;
    EXPECT_EQ(saved.m_sunColor, (Color{1.0f, 0.9f, 0.8f, 1.0f}));
    EXPECT_EQ(saved.m_vSync, 0);
    EXPECT_EQ(saved.m_targetFPS, 60);
    EXPECT_NEAR(saved.m_sunPitch, 50.0f, 1e-3f);
    EXPECT_NEAR(saved.m_sunRotation, 330.0f, 1e-3f);
}

TEST_F(PhotoModeControllerTest, ClosingRevertsOnlyWhenResetWhenClosedIsOn)
{
    for (const bool reset : {true, false})
    {
        // Both settings are put back to 1 at the top of each pass, because the pass without reset
        // leaves 4 and 0.25 behind. With reset on, closing returns them to 1; with it off, the
        // dragged values stay.
        SCOPED_TRACE(reset ? "reset when closed" : "keep changes");
        E().App().Quality().lodBias = 1.0f;
        E().App().Audio().masterVolume = 1.0f;
        PhotoMode& photoMode = Open();
        Choose(photoMode.m_resetPhotoModeOnDisable, reset ? 1 : 0);
        Drag(photoMode.m_engineLODBias, 4.0f);
        Drag(photoMode.m_engineVolume, 0.25f);
        EXPECT_FLOAT_EQ(E().App().Quality().lodBias, 4.0f);
        Close();
        EXPECT_FLOAT_EQ(E().App().Quality().lodBias, reset ? 1.0f : 4.0f);
        EXPECT_FLOAT_EQ(E().App().Audio().masterVolume, reset ? 1.0f : 0.25f);
        EXPECT_TRUE(playerCamera->Object().ActiveSelf());
        // Leaves the configuration with reset switched on, whatever the row's choice did to it in
        // this pass.
        config->m_resetOnDisable = true;
    }
}

TEST_F(PhotoModeControllerTest, OpeningReadsTheConfigurationsSettingsWithoutWritingThem)
{
    // The settings are changed before opening, since opening is when the rows are filled from
    // them. Filling a row must not send its value back through the handler into the configuration.
    config->m_enablePhotoMode = KeyCode::F10;
    config->m_loadFromLastSaved = false;
    config->m_showRuleOfThirds = false;
    PhotoMode& photoMode = Open();
    EXPECT_EQ(config->m_enablePhotoMode, KeyCode::F10);
    EXPECT_FALSE(config->m_loadFromLastSaved);
    EXPECT_FALSE(config->m_showRuleOfThirds);
    EXPECT_FALSE(photoMode.m_photoModeValues->m_showRuleOfThirds);
    config->ExecuteShowPhotoMode();
    E().Step();
}

TEST_F(PhotoModeControllerTest, SynchronisationWithoutASceneProfileLeavesChangesApplying)
{
    PhotoMode& photoMode = Open();
    // A further frame gives the synchronisation a chance to run with no profile registered. The
    // updating flag must be down afterwards, and the drag to 321 then shows that a row still
    // reaches the engine.
    E().Step();
    EXPECT_FALSE(photoMode.m_isUpdatingValues);
    Drag(photoMode.m_engineShadowDistance, 321.0f);
    EXPECT_FLOAT_EQ(E().App().Quality().shadowDistance, 321.0f);
}

TEST_F(PhotoModeControllerTest, StartValuesAreCapturedOncePerOpening)
{
    TestSceneProfile profile;
    SceneProfileLink::Register(&profile);
    // Read before opening, as the drag below changes the live setting.
    const float lodBias = E().App().Quality().lodBias;
    PhotoMode& photoMode = Open();
    Drag(photoMode.m_engineLODBias, 7.0f);
    profile.selected = 1; // another lighting profile while open
    // The profile index goes from 0 to 1 while the bias stands at 7. If the start values were
    // captured again in these frames, the saved bias would become 7 and closing would restore the
    // player's change instead of the original.
    E().StepFrames(2);
    EXPECT_FLOAT_EQ(photoMode.m_savedPhotoModeValues->m_lodBias, lodBias);
    EXPECT_FLOAT_EQ(photoMode.m_photoModeValues->m_lodBias, 7.0f);
    Close();
    EXPECT_FLOAT_EQ(E().App().Quality().lodBias, lodBias);
}

TEST_F(PhotoModeControllerTest, TheCloseButtonClosesAfterItsClick)
{
    PhotoMode& photoMode = Open();
    SceneObject* root = &photoMode.Object();
    // The button's own path, unlike the toggle in Close. The photo mode object has to outlive the
    // call because the click is still being handled inside it.
    photoMode.ClosePhotoMode();
    // Still there while the click is handled; gone at the end of the frame.
    EXPECT_EQ(PhotoMode::Instance(), &photoMode);
    EXPECT_FALSE(root->IsDestroyRequested() && PhotoMode::Instance() == nullptr);
    E().Step();
    EXPECT_EQ(PhotoMode::Instance(), nullptr);
    EXPECT_TRUE(playerCamera->Object().ActiveSelf());
}

TEST_F(PhotoModeControllerTest, FrameRateColours)
{
    PhotoMode& photoMode = Open();
    const struct
    {
        int frames;
        // The cases sit on the edges of the bands: 29 frames get the 30 colour and 59 the 60
        // colour, while exactly 60 already moves up to the 120 colour and exactly 120 to the top
        // one.
        Color expected;
    } cases[] = {{60, photoMode.m_120FPSColor},
                 {29, photoMode.m_30FPSColor},
                 {59, photoMode.m_60FPSColor},
                 {120, photoMode.m_maxFPSColor}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.frames);
        // Each case starts a fresh period ending at 10. For 60 frames, 59 calls at time 9.0 fall
        // inside it and add up, and the last at 10.5 passes the end, so the count shown is 60.
        photoMode.m_fpsAccumulator = 0.0f;
        photoMode.m_fpsNextPeriod = 10.0f;
        for (int i = 0; i < c.frames - 1; ++i)
            photoMode.CountFrame(9.0f);
        photoMode.CountFrame(10.5f); // the frame that closes the period
        EXPECT_EQ(photoMode.FPS(), c.frames);
        EXPECT_EQ(photoMode.m_fpsText->GetColor(), c.expected);
        EXPECT_EQ(photoMode.m_fpsText->GetText(), "FPS " + std::to_string(c.frames));
    }
}

TEST_F(PhotoModeControllerTest, EngineAndCameraRows)
{
    PhotoMode& photoMode = Open();
    // Screenshot size: the screen, or a preset one less than the option.
    Choose(photoMode.m_screenshotResolution, 0);
    EXPECT_TRUE(shotter->m_useScreenSize);
    // Option 0 is taken by the screen's own size, so option 6 selects preset 5, which is 1920
    // wide.
    Choose(photoMode.m_screenshotResolution, 6);
    EXPECT_FALSE(shotter->m_useScreenSize);
    EXPECT_EQ(static_cast<int>(shotter->m_screenshotResolution), 5);
    EXPECT_EQ(shotter->m_targetWidth, 1920);

    // V-sync hides the target frame rate and lets the display pace the frames.
    Drag(photoMode.m_engineTargetFPS, 90.0f);
    Choose(photoMode.m_engineVSync, 1);
    EXPECT_FALSE(Shown(photoMode.m_engineTargetFPS));
    EXPECT_EQ(E().App().TargetFrameRate(), -1);
    Choose(photoMode.m_engineVSync, 0);
    EXPECT_TRUE(Shown(photoMode.m_engineTargetFPS));
    EXPECT_EQ(E().App().TargetFrameRate(), 90);

    // A typed field of view beyond the slider is cut to its end, and the text says so.
    photoMode.m_fieldOfView->m_inputs[0]->SetText("120");
    EXPECT_FLOAT_EQ(photoMode.m_targetCamera->FieldOfView(), 115.0f);
    EXPECT_EQ(photoMode.m_fieldOfView->GetInput(0), "115");

    // Cascade options are slice counts 1, 2 and 4.
    Choose(photoMode.m_engineShadowCascades, 1);
    EXPECT_EQ(E().App().Quality().shadowCascades, 2);
}

TEST_F(PhotoModeControllerTest, ExponentialFogOpensWithDensityRows)
{
    // Set before opening, because the dropdown takes its option from the world's fog mode at that
    // moment; exponential fog is option 1.
    E().App().Render().fogMode = FogMode::Exponential;
    PhotoMode& photoMode = Open();
    EXPECT_EQ(photoMode.m_veldraFogMode->m_dropdown->Value(), 1);
    // The override has to be on before the fog rows are checked. Exponential fog is described by a
    // density, so the start and end rows stay hidden.
    Choose(photoMode.m_veldraFogOverride, 1);
    EXPECT_TRUE(Shown(photoMode.m_veldraFogDensity));
    EXPECT_FALSE(Shown(photoMode.m_veldraFogStart));
    EXPECT_FALSE(Shown(photoMode.m_veldraFogEnd));
    Drag(photoMode.m_veldraFogDensity, 0.03f);
    EXPECT_FLOAT_EQ(E().App().Render().fogDensity, 0.03f);
}

TEST_F(PhotoModeControllerTest, TheColourPickerColoursTheFog)
{
    PhotoMode& photoMode = Open();
    Choose(photoMode.m_veldraFogOverride, 1);
    photoMode.m_veldraFogColor->m_colorPreviewButton->onClick.Invoke();
    PhotoModeColorPicker* picker = photoMode.m_colorFlow->m_colorPicker.Get();
    ASSERT_NE(picker, nullptr);
    EXPECT_TRUE(picker->Object().ActiveSelf());
    // No frame is stepped after this, so the world's fog and the record must both change within
    // the slider's own handler.
    picker->m_sliderR->SetValue(0.9f);
    EXPECT_FLOAT_EQ(E().App().Render().fogColor.r, 0.9f);
    EXPECT_FLOAT_EQ(photoMode.m_photoModeValues->m_fogColor.r, 0.9f);
    picker->CloseColorPicker();
    EXPECT_FALSE(picker->Object().ActiveSelf());
}

TEST_F(PhotoModeControllerTest, ReflectionLodBiasChangesNothingOnTheHighDefinitionPipeline)
{
    // The pipeline is fixed before opening, so photo mode sees it from its first frame. Both
    // settings objects are then copied, which keeps the comparison independent of later changes.
    ActivePipeline::Override(EnvironmentRenderer::HighDefinition);
    const QualitySettings before = E().App().Quality();
    const RenderSettings renderBefore = E().App().Render();
    PhotoMode& photoMode = Open();
    Drag(photoMode.m_veldraWaterReflectionLODBias, 5.0f);
    // The record takes the new value even though the engine settings below stay as they were.
    EXPECT_FLOAT_EQ(photoMode.m_photoModeValues->m_veldraReflectionsLODBias, 5.0f);
    EXPECT_FLOAT_EQ(E().App().Quality().lodBias, before.lodBias);
    EXPECT_FLOAT_EQ(E().App().Render().fogDensity, renderBefore.fogDensity);
}

TEST(PhotoModeLabels, SectorsOfWindAndSun)
{
    const struct
    {
        // Wind is a fraction of a full turn, and the expected labels fit eighths centred on the
        // compass points. So 0.95 is 342 degrees and wraps round to N, 0.2 is 72 degrees and
        // nearest to E, and 0.85 is 306 degrees and nearest to NW.
        float value;
        const char* wind;
    } winds[] = {{0.95f, "Wind Direction (N)"},
                 {0.5f, "Wind Direction (S)"},
                 {0.0f, "Wind Direction (N)"},
                 {0.2f, "Wind Direction (E)"},
                 {0.85f, "Wind Direction (NW)"}};
    for (const auto& c : winds)
        EXPECT_EQ(PhotoMode::WindDirectionLabel(c.value), c.wind) << c.value;
    const struct
    {
        // Degrees here, with the same eighths: W ends at 292.5, so 292.4 is still W while 300 is
        // NW, and 350 wraps round to N.
        float degrees;
        const char* sun;
    } suns[] = {{10.0f, "Sun Rotation (N)"},  {350.0f, "Sun Rotation (N)"},  {45.0f, "Sun Rotation (NE)"},
                {180.0f, "Sun Rotation (S)"}, {300.0f, "Sun Rotation (NW)"}, {292.4f, "Sun Rotation (W)"}};
    for (const auto& c : suns)
        EXPECT_EQ(PhotoMode::SunRotationLabel(c.degrees), c.sun) << c.degrees;
}

TEST(SystemMetricsText, ShaderModelVideoMemoryAndScreen)
{
    // The number holds the major version in its tens and the minor in its units, so 45 reads as
    // 4.5. A value with one digit or three, such as 5 or 100, has no such reading and gives N/A.
    EXPECT_EQ(SystemMetrics::ShaderModelText(45), "SM: 4.5");
    EXPECT_EQ(SystemMetrics::ShaderModelText(5), "SM: N/A");
    EXPECT_EQ(SystemMetrics::ShaderModelText(100), "SM: N/A");
    EXPECT_EQ(SystemMetrics::GpuSpecText(45, 0), "SM: 4.5, VRAM: 0 N/A");
    EXPECT_EQ(SystemMetrics::GpuSpecText(33, 2048), "SM: 3.3, VRAM: 2048 MB");
    EXPECT_EQ(SystemMetrics::MemoryText(0), "N/A");
    // A DPI of 0 means unknown and leaves that part out of the text; 96 adds it.
    EXPECT_EQ(SystemMetrics::ScreenText(1280, 720, 60, 1280, 720, 0.0f),
              "1280x720 @60 Hz [window size: 1280x720]");
    EXPECT_EQ(SystemMetrics::ScreenText(1920, 1080, 144, 800, 600, 96.0f),
              "1920x1080 @144 Hz [window size: 800x600, DPI: 96]");
}

TEST_F(PhotoModeControllerTest, SystemInformationIsReadFromTheMachine)
{
    PhotoMode& photoMode = Open();
    // Processor and memory differ between machines, so these checks look for the units and not for
    // amounts. The screen line can be compared whole.
    EXPECT_NE(photoMode.m_metrics.m_processor.find(" cores"), std::string::npos);
    EXPECT_NE(photoMode.m_metrics.m_ram, "N/A");
    EXPECT_NE(photoMode.m_systemText->GetText().find(" MB"), std::string::npos);
    EXPECT_EQ(photoMode.m_screenInfoText->GetText(), "1280x720 @60 Hz [window size: 1280x720]");
    EXPECT_FALSE(m_log.Contains("Problem getting system metrics"));
}

} // namespace
