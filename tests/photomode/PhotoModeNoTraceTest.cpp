/*
 * Checks in the rendered free roam world that photo mode leaves no trace: the game's state is
 * captured, rows are changed and screenshots taken, and after closing the state is captured again
 * and compared. The state covers the truck, its fuel, the world settings and the bytes of the
 * settings file. Other tests take the opposite case, where changes are meant to stay, and the way
 * in through the pause menu. Input goes through real key taps, so the engine must be stepped
 * before a result can be read.
 */
#include "content/photomode/PauseMenuPhotoModeButton.h"
#include "environment/HalvornGlobalWeather.h"
#include "photomode/LivePhotoMode.h"
#include "photomode/PhotoMode.h"
#include "photomode/PhotoModeValueFields.h"
#include "photomode/SceneLookups.h"
#include "photomode/ScreenShotter.h"
#include "photomode/WorldSettingsCapture.h"
#include "platform/engine/render/Camera.h"
#include "platform/render/ImageDecoder.h"
#include "platform/ui/Button.h"
#include "platform/vehicle/FuelModule.h"
#include "shell/PauseMenu.h"
#include "support/FreeRoamRenderedTest.h"
#include "ui/UIConfiguration.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <optional>
#include <utility>

using namespace engine;
using namespace Veldra;

namespace
{

// A missing file gives no value while an empty one gives an empty string, so a settings file that
// photo mode creates or deletes shows up as a difference. Binary mode keeps the comparison exact
// to the byte.
std::optional<std::string> FileBytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

/// What of the game photo mode must leave as it found it.
struct GameState
{
    Vector3 truckPosition;
    Quaternion truckRotation;
    float fuel = 0.0f;
    PhotoModeValues settings;
    std::optional<std::string> settingsFile;
};

/// Free roam with its truck, a moment after the world began streaming in.
class PhotoModeNoTraceTest : public testing_support::FreeRoamRenderedTest
{
protected:
    void SetUp() override
    {
        Open(3.0, true);
        // A fatal assertion inside Open returns from Open alone, so SetUp has to stop here by
        // itself before it uses a world that did not come up.
        if (HasFatalFailure())
            return;
        SceneObject* vehicle = E().FindWithTag("Vehicle");
        ASSERT_NE(vehicle, nullptr);
        // The tagged object may sit below the truck's top object. Position and fuel are read from
        // the root, which covers the whole truck.
        truck = &vehicle->Root();
        ASSERT_NE(UIConfiguration::Instance(), nullptr);
    }

    // Reads the live world anew on each call, looking up camera, sun and terrain afresh, so
    // captures before, during and after photo mode can be compared.
    GameState Capture()
    {
        GameState state;
        state.truckPosition = truck->Node().Position();
        state.truckRotation = truck->Node().Rotation();
        // Without a fuel module the amount stays 0 in every capture, and the comparison still
        // holds.
        if (const auto* fuel = truck->GetComponentInChildren<vehicle::FuelModule>())
            state.fuel = fuel->amount();
        const Camera* camera = SceneLookups::MainCamera(E());
        CaptureWorldSettings(E(),
                             {camera, SceneLookups::MainSunLight(E()), SceneLookups::ActiveTerrain(E()),
                              camera ? camera->Object().GetComponent<PostProcessLayer>() : nullptr},
                             state.settings);
        state.settingsFile = FileBytes(m_folder.Path() / "settings.json");
        return state;
    }

    PhotoMode& PressF11()
    {
        E().GetInput().TapKey(KeyCode::F11);
        E().StepFrames(2); // made in the first frame, opens when it first runs in the next
        PhotoMode* photoMode = PhotoMode::Instance();
        EXPECT_NE(photoMode, nullptr);
        return *photoMode;
    }

    /// Sets every row away from where it starts: sliders to another point of their range,
    /// dropdowns to the next option. The override switches go first, so the rows they show follow.
    static void ChangeEveryRow(PhotoMode& photoMode)
    {
        for (const auto* overrideRow : {&photoMode.m_veldraFogOverride, &photoMode.m_veldraSunOverride,
                                        &photoMode.m_veldraSkyboxOverride})
            if (*overrideRow)
                (*overrideRow)->m_dropdown->SetValue(1);
        // A shower photo mode starts, before the weather switch below turns the weather off.
        if (photoMode.m_veldraWeatherToggleRain)
            photoMode.m_veldraWeatherToggleRain->m_buttons.at(0)->onClick.Invoke();
        // A copy of the list, so the loop is not upset if a row's handler adds or removes rows
        // while it runs.
        const std::vector<PhotoModeUtils::RowRef> rows = LivePhotoMode::CurrentRuntimeUIElements;
        for (const PhotoModeUtils::RowRef& ref : rows)
        {
            PhotoModeUIHelper* row = ref.Get();
            // The override switches were turned on above, and moving them to the next option could
            // turn them off and hide the rows they show. The reset switch belongs to the calling
            // test.
            if (!row || ref == photoMode.m_resetPhotoModeOnDisable || ref == photoMode.m_veldraFogOverride ||
                ref == photoMode.m_veldraSunOverride || ref == photoMode.m_veldraSkyboxOverride)
                continue;
            if (row->m_slider && row->m_slider->Object().ActiveSelf())
            {
                ui::Slider& slider = *row->m_slider;
                const float from = slider.Value();
                // The target is 37 % of the way along the range, or 61 % if the slider already
                // stands there. A range of 0 to 10 gives 3.7, and a slider that starts at 3.7 goes
                // to 6.1.
                float to = slider.MinValue() + 0.37f * (slider.MaxValue() - slider.MinValue());
                if (std::abs(to - from) < 1e-3f)
                    to = slider.MinValue() + 0.61f * (slider.MaxValue() - slider.MinValue());
                // Rounded to two decimals. The check below catches a slider that ends up where it
                // began, which would leave its setting untested.
                slider.SetValue(std::round(to * 100.0f) / 100.0f);
                EXPECT_NE(slider.Value(), from) << row->GetLabel(0);
            }
            else if (row->m_dropdown && row->m_dropdown->Object().ActiveSelf())
            {
                ui::Dropdown& dropdown = *row->m_dropdown;
                const int options = static_cast<int>(dropdown.Options().size());
                // The remainder wraps the last option round to the first: with four options,
                // option 3 goes to 0. A dropdown with a single option stays where it is.
                dropdown.SetValue((dropdown.Value() + 1) % options);
            }
        }
    }

    std::filesystem::path Shoot()
    {
        E().GetInput().TapKey(KeyCode::F12);
        E().Step();
        // The key press only starts the shot. Waiting for pending work here makes sure the file is
        // complete before its name is handed back and the image read.
        shotter->FinishPendingShots();
        EXPECT_TRUE(shotter->LastShotWritten());
        return shotter->LastShotFile();
    }

    SceneObject* truck = nullptr;
};

TEST_F(PhotoModeNoTraceTest, EveryChangeIsTakenBackAndTheShotsShowThePhotoCamera)
{
    GameState before = Capture();
    PhotoMode& photoMode = PressF11();
    // The truck drove on in the frame F11 went down in; from its freezing on it stands still.
    const GameState frozen = Capture();
    before.truckPosition = frozen.truckPosition;
    before.truckRotation = frozen.truckRotation;
    before.fuel = frozen.fuel;
    // The chase camera followed the truck in that frame too, and the photo camera took its place.
    before.settings.m_cameraRoll = frozen.settings.m_cameraRoll;
    ASSERT_TRUE(photoMode.m_terrainHeightResolution) << "the terrain panel needs a streamed tile";
    ASSERT_TRUE(photoMode.m_veldraLoadRange) << "the streaming rows need the streamed world";
    Camera* photoCamera = photoMode.m_targetCamera.Get();
    ASSERT_NE(photoCamera, nullptr);
    photoMode.m_screenshotResolution->m_dropdown->SetValue(1); // 640 x 480 keeps the shots cheap
    // Option 2 is PNG, the format of both images compared later.
    photoMode.m_screenshotImageFormat->m_dropdown->SetValue(2);
    const std::filesystem::path unchanged = Shoot();

    ChangeEveryRow(photoMode);
    // The sweep leaves this switch alone, so it is set here: the comparison after closing depends
    // on it being on.
    photoMode.m_resetPhotoModeOnDisable->m_dropdown->SetValue(1);
    // Set again because the sweep goes through the rows and can move the screenshot size as well.
    // The two PNG shots need equal dimensions to be compared.
    photoMode.m_screenshotResolution->m_dropdown->SetValue(1);
    // Fly up, clear of the truck, so the shots are the photo camera's own view.
    photoCamera->Node().SetPosition(photoCamera->Node().Position() + Vector3{0.0f, 25.0f, 0.0f});
    E().Step();
    // Shows that the sweep really changed something; otherwise the equality after closing would
    // prove nothing.
    EXPECT_NE(Capture().settings, before.settings);

    const Vector3 eye = photoCamera->Node().Position();
    // The file name carries the camera's position with the fractions cut off towards zero, so 12.9
    // becomes 12 and -3.7 becomes -3.
    const std::string where = "x" + std::to_string(static_cast<int>(eye.x)) + "y" +
                              std::to_string(static_cast<int>(eye.y)) + "z" +
                              std::to_string(static_cast<int>(eye.z));
    // In the order of the format dropdown's options, so the loop index serves both as option and
    // as index here.
    const char* extensions[] = {".exr", ".jpg", ".png", ".tga"};
    std::filesystem::path changedPng;
    for (int format = 0; format < 4; ++format)
    {
        photoMode.m_screenshotImageFormat->m_dropdown->SetValue(format);
        const std::filesystem::path shot = Shoot();
        EXPECT_EQ(shot.extension(), extensions[format]);
        EXPECT_NE(shot.filename().string().find(where), std::string::npos) << shot;
        if (format == 2)
            changedPng = shot;
    }
    const std::optional<Image> a = ImageDecoder::Read(unchanged);
    const std::optional<Image> b = ImageDecoder::Read(changedPng);
    ASSERT_TRUE(a && b);
    // Equal byte counts are required first, since memcmp below reads the first image's size from
    // both buffers.
    ASSERT_EQ(a->RowBytes() * static_cast<std::size_t>(a->Height()),
              b->RowBytes() * static_cast<std::size_t>(b->Height()));
    EXPECT_NE(std::memcmp(a->Data(), b->Data(), a->RowBytes() * static_cast<std::size_t>(a->Height())), 0)
        << "the changed settings and the flight show in the shot";

    E().GetInput().TapKey(KeyCode::F11);
    E().Step();
    ASSERT_EQ(PhotoMode::Instance(), nullptr);
    const GameState after = Capture();
    EXPECT_EQ(after.settings, before.settings);
    // Field by field, so a failure names what closing did not put back.
    ForEachPhotoModeValue(after.settings,
                          [&](const char* name, const auto& value)
                          {
                              using Field = std::decay_t<decltype(value)>;
                              // The visitor receives a reference to a field inside after.settings.
                              // Its distance from the start of that record is the same in
                              // before.settings, which gives the matching field of the same type.
                              // This works only while fields are passed by reference and not as
                              // copies.
                              const auto offset = reinterpret_cast<const char*>(&value) -
                                                  reinterpret_cast<const char*>(&after.settings);
                              const Field& start = *reinterpret_cast<const Field*>(
                                  reinterpret_cast<const char*>(&before.settings) + offset);
                              EXPECT_TRUE(value == start) << name;
                          });
    EXPECT_EQ(after.truckPosition, before.truckPosition);
    // The physics library renormalises a resting body's turn every step: equal to rounding.
    for (const auto& [a, b] : {std::pair{after.truckRotation.x, before.truckRotation.x},
                               {after.truckRotation.y, before.truckRotation.y},
                               {after.truckRotation.z, before.truckRotation.z},
                               {after.truckRotation.w, before.truckRotation.w}})
        EXPECT_NEAR(a, b, 1e-6f);
    // Fuel is compared exactly: with the truck frozen, none may be burnt between the two captures.
    EXPECT_EQ(after.fuel, before.fuel);
    EXPECT_EQ(after.settingsFile, before.settingsFile);
}

TEST_F(PhotoModeNoTraceTest, WithResetWhenClosedOffChangesStay)
{
    const float lodBias = E().App().Quality().lodBias;
    PhotoMode& photoMode = PressF11();
    photoMode.m_resetPhotoModeOnDisable->m_dropdown->SetValue(0);
    // Set relative to the current value, so the setting is sure to differ from the one the game
    // started with.
    photoMode.m_engineLODBias->m_slider->SetValue(lodBias + 2.0f);
    // Free roam's weather is in charge of the fog and the wind.
    ASSERT_TRUE(photoMode.m_veldraAdditionalExponentialFog);
    // In free roam these two rows must reach the weather object, so the checks after closing ask
    // it and not the render settings.
    photoMode.m_veldraAdditionalExponentialFog->m_slider->SetValue(0.02f);
    photoMode.m_veldraWindSpeed->m_slider->SetValue(0.9f);
    E().GetInput().TapKey(KeyCode::F11);
    E().Step();
    EXPECT_FLOAT_EQ(E().App().Quality().lodBias, lodBias + 2.0f);
    const HalvornGlobalWeather* weather = HalvornGlobalWeather::Instance();
    ASSERT_NE(weather, nullptr);
    EXPECT_FLOAT_EQ(weather->AdditionalFogDensity(), 0.02f);
    EXPECT_FLOAT_EQ(weather->WindSpeed(), 0.9f);
    // Keeping the changes must not keep the photo camera: the game's view comes back either way.
    EXPECT_TRUE(SceneLookups::MainCamera(E())->Object().ActiveInHierarchy());
}

} // namespace

namespace
{

TEST_F(PhotoModeNoTraceTest, ThePauseMenuOpensPhotoModeAndRunsTheGameAgain)
{
    Quillmar::UI::PauseMenu::Open();
    E().SetTimeScale(0.0f); // as the pause button's freeze does a second later
    E().Step();
    auto* menu = E().FindComponent<Quillmar::UI::PauseMenu>();
    ASSERT_NE(menu, nullptr);
    // The child is found by name, which is the label followed by " Button", so a changed label is
    // followed here without an edit.
    std::string buttonName = content::PauseMenuPhotoModeButton::kLabel;
    buttonName += " Button"; // not a + chain: GCC 12 misreads its temporaries as overflowing
    SceneObject* buttonObject = menu->Object().FindChild(buttonName);
    ASSERT_NE(buttonObject, nullptr);
    buttonObject->GetComponent<ui::Button>()->onClick.Invoke();
    E().StepFrames(2);
    EXPECT_NE(PhotoMode::Instance(), nullptr);
    // The scale was 0 when the button was clicked, so 1 shows that leaving the pause menu for
    // photo mode ended the pause too.
    EXPECT_EQ(E().TimeScale(), 1.0f);
    EXPECT_FALSE(menu->Object().ActiveSelf());
}

} // namespace
