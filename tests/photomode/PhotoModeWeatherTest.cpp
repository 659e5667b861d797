/*
 * Exercises photo mode while the weather is in charge of the scene. The fixture builds a small
 * world, and the tests open the panel through the UI controller, work its rows or the weather
 * itself, then read the result from the weather, the render settings, the scene profile, the sun
 * or a reflection probe. Open and Close call the same toggle, so they have to alternate. The tests
 * about closing copy the state before Open, switch the reset row to 1 and compare the copy with
 * what Close leaves. The registered sky selection and the pipeline override are global, so
 * TearDown clears both.
 */
#include "content/levels/FreeRoamWeather.h"
#include "content/photomode/PhotoModeScreen.h"
#include "environment/HalvornGlobalWeather.h"
#include "environment/VeldraSceneProfile.h"
#include "photomode/ActivePipeline.h"
#include "photomode/PhotoMode.h"
#include "photomode/PhotoModeButtonManager.h"
#include "photomode/SceneProfileLink.h"
#include "photomode/ScreenShotter.h"
#include "photomode/VeldraAPI.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/render/ReflectionProbe.h"
#include "platform/ui/Button.h"
#include "support/EngineTest.h"
#include "ui/UIConfiguration.h"
#include "world/streaming/VeldraGlobal.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace Veldra;

namespace
{

/// The toolkit's procedural sky selected: the weather is in charge and the rows follow it.
struct ProceduralSkySelected : SceneLightingSelection
{
    int SelectedLightingProfileIndex() const override { return 2; }
};

/// The render settings the weather writes, compared exactly.
void ExpectSameLook(const RenderSettings& a, const RenderSettings& b)
{
    // No tolerance, because closing has to hand back the stored numbers themselves and not
    // something blended close to them. EXPECT rather than ASSERT lets one run list all the
    // settings that differ.
    EXPECT_EQ(a.fog, b.fog);
    EXPECT_EQ(a.fogMode, b.fogMode);
    EXPECT_EQ(a.fogColor, b.fogColor);
    EXPECT_EQ(a.fogDensity, b.fogDensity);
    EXPECT_EQ(a.fogStartDistance, b.fogStartDistance);
    EXPECT_EQ(a.fogEndDistance, b.fogEndDistance);
    EXPECT_EQ(a.ambientLight, b.ambientLight);
    EXPECT_EQ(a.ambientIntensity, b.ambientIntensity);
}

/// A camera, a sun, the screenshot component, the toolkit's canvas controller, the toolkit's
/// global object with a scene profile and free roam's weather: the weather is in charge.
class PhotoModeWeatherTest : public testing_support::EngineTest
{
protected:
    // The order counts: Build takes the camera by reference, so the camera comes first, and the
    // weather's Instance() is read only after Build. The single frame at the end runs with
    // everything in place, before a test touches the scene.
    void SetUp() override
    {
        SceneObject* cameraObject = Make("Main Camera");
        cameraObject->SetTag("MainCamera");
        Camera* camera = cameraObject->AddComponent<Camera>();
        sun = Make("Sun")->AddComponent<Light>();
        Make("Screen Shotter")->AddComponent<ScreenShotter>();
        config = Make("Veldra UI")->AddComponent<UIConfiguration>();
        config->m_photoMode = content::PhotoModeScreen::Template();
        auto* global = Make("Veldra Global")->AddComponent<VeldraGlobal>();
        // A new profile for each test, so an hour or a water setting changed in one cannot leak
        // into the next.
        global->m_sceneProfile = std::make_shared<VeldraSceneProfile>();
        content::FreeRoamWeather::Build(E(), *camera, {});
        weather = HalvornGlobalWeather::Instance();
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs with a null
        // weather. TearDown still runs.
        ASSERT_NE(weather, nullptr);
        // Showers then start only when a test asks for one.
        weather->m_randomWeather = false;
        // The waits below are measured against this half second: 0.25 s lands in the middle of a
        // change, 1.0 s well past its end.
        weather->m_transitionSeconds = 0.5f;
        // Registers the address of a fixture member, so it has to be taken back before the fixture
        // is destroyed.
        SceneProfileLink::Register(&sky);
        E().Step();
    }
    void TearDown() override
    {
        SceneProfileLink::Register(nullptr);
        ActivePipeline::Override(std::nullopt);
        EngineTest::TearDown();
    }

    // Shows the panel, runs a frame and brings the lighting tab to the front. Call it only while
    // photo mode is closed, as the same call would otherwise close it. The reference is for use
    // until Close, after which Instance() is expected to be null.
    PhotoMode& Open()
    {
        config->ExecuteShowPhotoMode();
        E().Step();
        PhotoMode* photoMode = PhotoMode::Instance();
        EXPECT_NE(photoMode, nullptr);
        // The buttons take clicks only on the panel shown.
        if (auto* tabs = E().FindComponent<PhotoModeButtonManager>())
            tabs->ProcessLightingSelected();
        return *photoMode;
    }
    // Uses the same toggle as Open, so it needs photo mode to be open. The frame lets the closing
    // finish before a test compares what was restored.
    void Close()
    {
        config->ExecuteShowPhotoMode();
        E().Step();
        EXPECT_EQ(PhotoMode::Instance(), nullptr);
    }
    // Takes the first button of a row. The row has to exist, since the reference is followed right
    // after the check.
    static ui::Button& ButtonOf(const PhotoMode::RowRef& row)
    {
        EXPECT_TRUE(row);
        return *row->m_buttons.at(0).Get();
    }

    ProceduralSkySelected sky;
    UIConfiguration* config = nullptr;
    HalvornGlobalWeather* weather = nullptr;
    Light* sun = nullptr;
};

TEST_F(PhotoModeWeatherTest, TheLightingPanelIsTheWeathersWithNoOverrideRows)
{
    PhotoMode& photoMode = Open();
    // These rows must not exist at all, which is stricter than being hidden: the references
    // themselves are empty.
    for (const PhotoMode::RowRef* row :
         {&photoMode.m_veldraFogOverride, &photoMode.m_veldraSunOverride, &photoMode.m_veldraSkyboxOverride,
          &photoMode.m_veldraWindSettingsOverride})
        EXPECT_FALSE(*row);
    // Here a row must both exist and be shown. The && keeps an empty reference from being
    // followed.
    for (const PhotoMode::RowRef* row :
         {&photoMode.m_veldraTime, &photoMode.m_veldraSunAngle, &photoMode.m_veldraWeatherEnabled,
          &photoMode.m_veldraWeatherToggleRain, &photoMode.m_veldraWeatherToggleSnow,
          &photoMode.m_veldraWindDirection, &photoMode.m_veldraWindSpeed})
        EXPECT_TRUE(*row && (*row)->Object().ActiveSelf());
    // No frame runs between moving a slider and reading the weather, so each row has to write its
    // value at once and not at the next synchronisation.
    photoMode.m_veldraWindSpeed->m_slider->SetValue(0.8f);
    EXPECT_FLOAT_EQ(weather->WindSpeed(), 0.8f);
    photoMode.m_veldraWindDirection->m_slider->SetValue(0.5f);
    EXPECT_FLOAT_EQ(weather->WindDirection(), 0.5f);
    photoMode.m_veldraAdditionalExponentialFog->m_slider->SetValue(0.02f);
    EXPECT_FLOAT_EQ(weather->AdditionalFogDensity(), 0.02f);
}

TEST_F(PhotoModeWeatherTest, RainAndSnowButtonsStartStopAndBarEachOther)
{
    PhotoMode& photoMode = Open();
    // Both references are kept through all the clicks, so the label changes have to happen on the
    // same button objects.
    ui::Button& rain = ButtonOf(photoMode.m_veldraWeatherToggleRain);
    ui::Button& snow = ButtonOf(photoMode.m_veldraWeatherToggleSnow);
    EXPECT_EQ(rain.Label(), "Start Rain");
    EXPECT_TRUE(rain.Click());
    EXPECT_TRUE(weather->IsRaining());
    EXPECT_EQ(rain.Label(), "Stop Rain");
    // Click() reports whether the button took the click, so a barred button is told apart from one
    // that was clicked without effect.
    EXPECT_FALSE(snow.Click()) << "no snow while it rains";
    EXPECT_FALSE(weather->IsSnowing());
    EXPECT_TRUE(rain.Click());
    EXPECT_FALSE(weather->IsRaining());
    EXPECT_EQ(rain.Label(), "Start Rain");
    // Snow is free again in the same frame in which the rain was told to stop. With a transition
    // of half a second the bar therefore cannot wait for the rain to fade out.
    EXPECT_TRUE(snow.Click());
    EXPECT_TRUE(weather->IsSnowing());
    EXPECT_EQ(snow.Label(), "Stop Snow");

    // The weather switched off hides both buttons and stops the snow.
    photoMode.m_veldraWeatherEnabled->m_dropdown->SetValue(0);
    EXPECT_TRUE(weather->IsWeatherFXDisabled());
    EXPECT_FALSE(weather->IsSnowing());
    EXPECT_FALSE(photoMode.m_veldraWeatherToggleRain->Object().ActiveSelf());
    E().Step(); // the synchronisation leaves the switch where the player put it
    EXPECT_TRUE(weather->IsWeatherFXDisabled());
    EXPECT_FALSE(photoMode.m_veldraWeatherEnabled->m_dropdown->Value());
}

TEST_F(PhotoModeWeatherTest, RefreshingAppliesTheStoredWeatherRows)
{
    PhotoMode& photoMode = Open();
    // Writes the stored values directly, past the rows, so nothing reaches the weather until
    // RefreshAllUI pushes it there.
    PhotoModeValues& v = *photoMode.m_photoModeValues;
    v.m_veldraAdditionalExponentialFog = 0.01f;
    v.m_veldraWindSpeed = 0.7f;
    v.m_veldraTime = 18.5f;
    v.m_veldraWeatherEnabled = false;
    photoMode.RefreshAllUI();
    EXPECT_FLOAT_EQ(weather->AdditionalFogDensity(), 0.01f);
    EXPECT_FLOAT_EQ(weather->WindSpeed(), 0.7f);
    // The hour lands in the scene profile, not in the weather, and the slider has to follow it:
    // 18.5 is half past six in the evening.
    EXPECT_FLOAT_EQ(VeldraGlobal::Instance()->m_sceneProfile->m_timeOfDayHour, 18.5f);
    EXPECT_TRUE(weather->IsWeatherFXDisabled());
    EXPECT_FLOAT_EQ(photoMode.m_veldraTime->m_slider->Value(), 18.5f);
    EXPECT_FALSE(photoMode.m_veldraWeatherToggleRain->Object().ActiveSelf());
}

TEST_F(PhotoModeWeatherTest, AShowerThatStartsByItselfShowsOnTheButtons)
{
    PhotoMode& photoMode = Open();
    // The opposite direction to the button tests: the weather changes behind the panel's back, and
    // the next frame has to carry that into both the label and the stored value.
    weather->PlaySnow();
    E().Step();
    EXPECT_EQ(ButtonOf(photoMode.m_veldraWeatherToggleSnow).Label(), "Stop Snow");
    EXPECT_TRUE(photoMode.m_photoModeValues->m_veldraWeatherSnow);
}

TEST_F(PhotoModeWeatherTest, ClosingPutsTheWeatherAndTheSkyBackExactly)
{
    // The same click on the rain button has opposite effects here: it stops the shower in the
    // first case and starts one in the second.
    const struct
    {
        const char* name;
        bool rainingAtOpening;
    } cases[] = {{"photo mode stops a shower", true}, {"photo mode brings a shower", false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Both cases share one engine, and the first ends with its rain restored, so each sets its
        // own starting weather.
        weather->StopRain();
        weather->StopSnow();
        if (c.rainingAtOpening)
            weather->PlayRain();
        E().StepSeconds(0.25); // mid-way through the change: strengths between 0 and 1
        // All three are copies by value. The profile above all must be copied through the pointer,
        // as a second pointer would show photo mode's own edits and the comparison would prove
        // nothing.
        const HalvornGlobalWeather::State before = weather->SaveState();
        const RenderSettings look = E().App().Render();
        const VeldraSceneProfile profile = *VeldraGlobal::Instance()->m_sceneProfile;

        PhotoMode& photoMode = Open();
        // Set before the other rows: with this switch at 1, closing is expected to undo what
        // follows.
        photoMode.m_resetPhotoModeOnDisable->m_dropdown->SetValue(1);
        ButtonOf(photoMode.m_veldraWeatherToggleRain).Click();
        photoMode.m_veldraWindSpeed->m_slider->SetValue(0.9f);
        photoMode.m_veldraWindDirection->m_slider->SetValue(0.3f);
        photoMode.m_veldraAdditionalExponentialFog->m_slider->SetValue(0.03f);
        photoMode.m_veldraTimeOfDayEnabled->m_dropdown->SetValue(1);
        photoMode.m_veldraTime->m_slider->SetValue(20.0f);
        E().StepSeconds(1.0); // the change is complete and shows
        // Makes sure that photo mode really changed the rain and the fog; without a change the
        // comparisons after closing would pass on their own.
        EXPECT_NE(weather->IsRaining(), c.rainingAtOpening);
        EXPECT_NE(E().App().Render().fogDensity, look.fogDensity);
        Close();

        const HalvornGlobalWeather::State after = weather->SaveState();
        // The target is compared along with the strengths, so an interrupted change also keeps its
        // direction. Open and Close each run a frame, and neither may move the restored strengths
        // on.
        EXPECT_EQ(after.rainTarget, before.rainTarget);
        EXPECT_EQ(after.rainStrength, before.rainStrength);
        EXPECT_EQ(after.snowStrength, before.snowStrength);
        EXPECT_EQ(after.windSpeed, before.windSpeed);
        EXPECT_EQ(after.windDirection, before.windDirection);
        EXPECT_EQ(after.additionalFogDensity, before.additionalFogDensity);
        EXPECT_EQ(after.disableWeatherFX, before.disableWeatherFX);
        ExpectSameLook(E().App().Render(), look);
        const VeldraSceneProfile& now = *VeldraGlobal::Instance()->m_sceneProfile;
        EXPECT_EQ(now.m_enableTimeOfDay, profile.m_enableTimeOfDay);
        EXPECT_EQ(now.m_timeOfDayHour, profile.m_timeOfDayHour);
    }
}

TEST_F(PhotoModeWeatherTest, TheSunStandsWhereTheTimeOfDayPutsItUntilClosing)
{
    // A turn that none of the hours below produces at sun angle 90, so finding it again at the end
    // proves that it was restored.
    const Quaternion turnAtOpening = Quaternion::Euler(40.0f, 30.0f, 0.0f);
    sun->Node().SetLocalRotation(turnAtOpening);
    PhotoMode& photoMode = Open();
    photoMode.m_resetPhotoModeOnDisable->m_dropdown->SetValue(1);
    photoMode.m_veldraTimeOfDayEnabled->m_dropdown->SetValue(1);
    photoMode.m_veldraSunAngle->m_slider->SetValue(90.0f);
    // A day is one full turn, 15 degrees an hour. At sun angle 90 the light runs level along +x at
    // 6, straight down at 12, back along -x at 18 and straight up at midnight.
    const struct
    {
        float hour;
        Vector3 sunlight; // where the light travels
    } hours[] = {{6.0f, {1, 0, 0}}, {12.0f, {0, -1, 0}}, {18.0f, {-1, 0, 0}}, {0.0f, {0, 1, 0}}};
    for (const auto& h : hours)
    {
        SCOPED_TRACE(h.hour);
        photoMode.m_veldraTime->m_slider->SetValue(h.hour);
        const Vector3 forward = sun->Node().Forward();
        // The turn goes through float trigonometry, so a zero component may come out as a tiny
        // number. The restored rotation further down is a stored value and is compared exactly.
        EXPECT_NEAR(forward.x, h.sunlight.x, 1e-4f);
        EXPECT_NEAR(forward.y, h.sunlight.y, 1e-4f);
        EXPECT_NEAR(forward.z, h.sunlight.z, 1e-4f);
    }
    Close();
    EXPECT_EQ(sun->Node().LocalRotation(), turnAtOpening);
}

TEST_F(PhotoModeWeatherTest, TheWaterRowsResizeTheReflectionProbesUntilClosing)
{
    auto* probe = Make("Lake Probe")->AddComponent<ReflectionProbe>();
    // Neither number is one that the rows would write, the far plane being 1000 or more
    // afterwards, so a restore cannot be mistaken for a leftover.
    probe->resolution = 64;
    probe->farClipPlane = 300.0f;
    PhotoMode& photoMode = Open();
    photoMode.m_resetPhotoModeOnDisable->m_dropdown->SetValue(1);
    // Counted after opening, so a render requested by the opening itself does not satisfy the
    // check below.
    const int requests = probe->RequestedRenders();
    photoMode.m_veldraWaterReflectionResolution->m_dropdown->SetValue(3);
    EXPECT_EQ(probe->resolution, VeldraAPI::WaterReflectionSize(3));
    photoMode.m_veldraWaterReflectionDistance->m_slider->SetValue(50.0f);
    // Reads the value back instead of assuming 50, as the slider may hold it to its own range. The
    // far plane is then 1000 plus that value, so 1050 if 50 is kept; the probe's own 300 plays no
    // part.
    const float extra = photoMode.m_veldraWaterReflectionDistance->m_slider->Value();
    EXPECT_GT(extra, 0.0f);
    EXPECT_FLOAT_EQ(probe->farClipPlane, 1000.0f + extra);
    EXPECT_GT(probe->RequestedRenders(), requests) << "a changed probe draws a new picture";
    Close();
    EXPECT_EQ(probe->resolution, 64);
    EXPECT_EQ(probe->farClipPlane, 300.0f);
}

TEST_F(PhotoModeWeatherTest, OnTheHighDefinitionPipelineTheWaterRowsLeaveTheProbesAndClosingRestores)
{
    // Has to come before Open, because the pipeline decides which rows the panel gets.
    ActivePipeline::Override(EnvironmentRenderer::HighDefinition);
    auto* probe = Make("Lake Probe")->AddComponent<ReflectionProbe>();
    probe->resolution = 64;
    probe->farClipPlane = 300.0f;
    const Quaternion turnAtOpening = sun->Node().LocalRotation();
    const VeldraSceneProfile profile = *VeldraGlobal::Instance()->m_sceneProfile;
    PhotoMode& photoMode = Open();
    photoMode.m_resetPhotoModeOnDisable->m_dropdown->SetValue(1);
    EXPECT_FALSE(photoMode.m_veldraWaterReflectionDistance) << "the distance row is the built-in pipeline's";
    // ASSERT, since the row is followed two lines on and an empty one has to end the test here.
    ASSERT_TRUE(photoMode.m_veldraWaterReflectionLODBias);
    photoMode.m_veldraWaterReflectionResolution->m_dropdown->SetValue(3);
    photoMode.m_veldraWaterReflectionLODBias->m_slider->SetValue(5.0f);
    EXPECT_FALSE(photoMode.m_veldraTime) << "the lighting panel is the pipeline's own, not the weather's";
    // Checked while photo mode is still open; after closing, a restore could hide that the rows
    // had touched the probe.
    EXPECT_EQ(probe->resolution, 64);
    EXPECT_EQ(probe->farClipPlane, 300.0f);
    Close();
    EXPECT_EQ(sun->Node().LocalRotation(), turnAtOpening);
    const VeldraSceneProfile& now = *VeldraGlobal::Instance()->m_sceneProfile;
    EXPECT_EQ(now.m_waterReflections.m_reflectionResolution,
              profile.m_waterReflections.m_reflectionResolution);
    EXPECT_EQ(now.m_enableTimeOfDay, profile.m_enableTimeOfDay);
    EXPECT_EQ(now.m_timeOfDayHour, profile.m_timeOfDayHour);
}

} // namespace
