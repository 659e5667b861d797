// The row builders' common steps and panels 1 to 3: photo mode, engine quality and camera.

#include "photomode/PhotoMode.h"
#include "photomode/ScreenShotter.h"
#include "photomode/VeldraAPI.h"
#include "platform/engine/Engine.h"
#include "platform/engine/render/Camera.h"
#include "platform/postfx/PostProcessLayer.h"
#include "ui/UIConfiguration.h"

#include <algorithm>
#include <array>

namespace Veldra
{
namespace
{
/// The built-in pipeline's cascade options are none, two and four: option index <-> slice count.
constexpr std::array<int, 3> kCascadeCounts{1, 2, 4};

// Inverse of kCascadeCounts for the counts it lists: 1, 2 and 4 give options 0, 1 and 2. Other
// counts round down, so 3 shows as option 1, and anything below 2 as option 0.
int CascadeOption(int count)
{
    return count >= 4 ? 2 : count >= 2 ? 1 : 0;
}
} // namespace

// ---- Common steps ----

void PhotoMode::WriteSlider(const RowRef& row, float value)
{
    // The flag is up exactly while the control is being written, so that a handler called back by
    // the write can tell it from the player's own change. It is cleared afterwards rather than put
    // back to its earlier state, so an outer caller cannot rely on it staying up across this call.
    m_isSettingValues = true;
    PhotoModeUtils::SetSliderValue(row.Get(), value);
    m_isSettingValues = false;
}

void PhotoMode::WriteDropdown(const RowRef& row, int value)
{
    m_isSettingValues = true;
    // A row that was not built has no helper. The write is then skipped, and handlers may call
    // this without checking which rows exist.
    if (PhotoModeUIHelper* helper = row.Get())
        helper->SetDropdownValue(value);
    m_isSettingValues = false;
}

// Builds the action for a number typed into a row's text field: the text is parsed against
// `bounds`, and the result goes to the same handler the slider uses, so both ways of entering a
// value share one path.
TextAction PhotoMode::TypedInto(const RowRef& row, void (PhotoMode::*handler)(float), engine::Vector2 bounds)
{
    // `row` is captured by reference because the action is made before the creating call has run;
    // its helper is looked up only when text arrives. The RowRef, like this object, must therefore
    // outlive the action, so pass a member and not a local.
    return [this, handler, bounds, &row](const std::string& text)
    {
        PhotoModeUtils::GetAndSetFloatValue(
            text, [this, handler](float v) { (this->*handler)(v); }, bounds, row.Get());
    };
}

// `bounds` limits the slider and `textBounds` the typed number. A reversed pair, with x above y,
// means that typing has no range of its own: {1, 0} falls back to `bounds`, while {0, 1} is used
// as given.
void PhotoMode::Slider(RowRef& row, engine::SceneObject* parent, const std::string& name, float value,
                       engine::Vector2 bounds, void (PhotoMode::*handler)(float), engine::Vector2 textBounds)
{
    PhotoModeUtils::CreateSlider(
        row, parent, name, value, bounds.x, bounds.y, [this, handler](float v) { (this->*handler)(v); },
        TypedInto(row, handler, textBounds.x > textBounds.y ? bounds : textBounds));
}

// Only the control works in whole numbers. The handler still receives a float, from the slider and
// from typed text alike, and has to convert it itself, as SetEngineTargetFPS does.
void PhotoMode::IntSlider(RowRef& row, engine::SceneObject* parent, const std::string& name, int value,
                          IntRange bounds, void (PhotoMode::*handler)(float))
{
    const engine::Vector2 textBounds{static_cast<float>(bounds.x), static_cast<float>(bounds.y)};
    PhotoModeUtils::CreateIntSlider(
        row, parent, name, value, bounds.x, bounds.y, [this, handler](float v) { (this->*handler)(v); },
        TypedInto(row, handler, textBounds));
}

void PhotoMode::Dropdown(RowRef& row, engine::SceneObject* parent, const std::string& name, int value,
                         void (PhotoMode::*handler)(int), const std::vector<std::string>& options)
{
    PhotoModeUtils::CreateDropdown(
        row, parent, name, value, [this, handler](int v) { (this->*handler)(v); }, options);
}

// A toggle is a dropdown with two options: `value` converts to index 0 for off or 1 for on, and
// the handler receives that index instead of a bool.
void PhotoMode::Toggle(RowRef& row, engine::SceneObject* parent, const std::string& name, bool value,
                       void (PhotoMode::*handler)(int))
{
    PhotoModeUtils::CreateDropdown(
        row, parent, name, value, [this, handler](int v) { (this->*handler)(v); },
        PhotoModeValues::GetDefaultToggleOptions());
}

void PhotoMode::Header(RowRef& row, engine::SceneObject* parent, const std::string& text)
{
    // Headers name a group; the rows under them carry the tooltips.
    PhotoModeUtils::CreateTitleHeader(row, parent, text, false);
}

// ---- Panel 1: photo mode ----

void PhotoMode::CreatePhotoModeSettingsUI()
{
    engine::SceneObject* area = m_panelTransformSettings.m_photoMode.Get();
    ScreenShotter* shotter = m_screenShotter.Get();
    UIConfiguration* config = m_veldraUI.Get();
    // The rows start from the screenshotter's and the configuration's current state, so without
    // either of them the panel stays empty.
    if (!area || !shotter || !config)
        return;
    PhotoModeValues& v = *m_photoModeValues;
    // Option 0 means the window's own size, which moves every fixed resolution up by one: the
    // enum's value 0 is option 1, its value 2 option 3. SetEngineScreenshotResolution undoes the
    // same shift.
    v.m_screenshotResolution =
        shotter->m_useScreenSize ? 0 : static_cast<int>(shotter->m_screenshotResolution) + 1;
    v.m_screenshotImageFormat = static_cast<int>(shotter->m_imageFormat);
    // Read, never written: the configuration's own key and flags stay as the player set them.
    engine::KeyCode key = config->m_enablePhotoMode;
    // Has to come before the rows are built, since the four toggles below take their starting
    // positions from these values.
    VeldraAPI::GetPhotoModeSettings(v.m_loadSavedSettings, v.m_revertOnDisabled, v.m_showReticle,
                                    v.m_showRuleOfThirds, key);
    Header(m_photoModeHeader, area, "General Settings");
    Dropdown(m_screenshotResolution, area, "Screenshot Res.", v.m_screenshotResolution,
             &PhotoMode::SetEngineScreenshotResolution, PhotoModeValues::GetScreenResolutionOptions());
    Dropdown(m_screenshotImageFormat, area, "Screenshot Format", v.m_screenshotImageFormat,
             &PhotoMode::SetEngineScreenshotImageFormat, PhotoModeValues::GetScreenshotFormatOptions());
    Toggle(m_showReticule, area, "Show Reticule", v.m_showReticle, &PhotoMode::SetPhotoModeShowReticule);
    Toggle(m_showRuleOfThirds, area, "Show Rule Of Thirds", v.m_showRuleOfThirds,
           &PhotoMode::SetPhotoModeShowRuleOfThirds);
    Toggle(m_loadSavedSettings, area, "Load Last Settings", v.m_loadSavedSettings,
           &PhotoMode::SetPhotoModeLoadSettings);
    Toggle(m_resetPhotoModeOnDisable, area, "Reset When Closed", v.m_revertOnDisabled,
           &PhotoMode::SetPhotoModeRevertOnDisabledSettings);
}

// Stores the option, passes it to the screenshotter and shows it in the row. While
// m_isUpdatingValues is set the screenshotter is left alone, and only the stored value and the row
// change.
void PhotoMode::SetEngineScreenshotResolution(int value)
{
    if (!Accepts(m_screenshotResolution))
        return;
    m_photoModeValues->m_screenshotResolution = value;
    if (ScreenShotter* shotter = m_screenShotter.Get(); shotter && !m_isUpdatingValues)
    {
        shotter->m_useScreenSize = value == 0;
        // Options 1 to 9 map to enum values 0 to 8, so option 3 selects value 2. Any other option
        // skips the cast and leaves the fixed resolution as it was; 0 has already selected the
        // window's size above.
        if (value >= 1 && value <= 9)
        {
            shotter->m_screenshotResolution = static_cast<VeldraConstants::ScreenshotResolution>(value - 1);
            shotter->UpdateScreenshotResolution(shotter->m_screenshotResolution);
        }
    }
    WriteDropdown(m_screenshotResolution, value);
}

void PhotoMode::SetEngineScreenshotImageFormat(int value)
{
    DropdownChange(m_screenshotImageFormat, m_photoModeValues->m_screenshotImageFormat, value,
                   [&]
                   {
                       // The range check keeps the cast within the enum values 0 to 3; an option
                       // outside them does not reach the screenshotter.
                       if (ScreenShotter* shotter = m_screenShotter.Get();
                           shotter && value >= 0 && value <= 3)
                           shotter->m_imageFormat = static_cast<VeldraConstants::ImageFileType>(value);
                   });
}

void PhotoMode::SetPhotoModeShowReticule(int value)
{
    DropdownChange(m_showReticule, m_photoModeValues->m_showReticle, value,
                   [&]
                   {
                       if (m_veldraUI)
                           VeldraAPI::SetShowOrHidePhotoModeReticule(value != 0);
                   });
}

void PhotoMode::SetPhotoModeShowRuleOfThirds(int value)
{
    DropdownChange(m_showRuleOfThirds, m_photoModeValues->m_showRuleOfThirds, value,
                   [&] { VeldraAPI::SetShowOrHidePhotoModeRuleOfThirds(value != 0); });
}

namespace
{
// Hands over all four flags together, since the call takes them as one set: changing one toggle
// also sends the current state of the other three. The key comes straight from the configuration,
// so it stays as it is. Without a configuration nothing is sent.
void WriteSettingsBack(const PhotoModeValues& v, const UIConfiguration* config)
{
    if (config)
        VeldraAPI::SetPhotoModeSettings(v.m_loadSavedSettings, v.m_revertOnDisabled, v.m_showReticle,
                                        v.m_showRuleOfThirds, config->m_enablePhotoMode);
}
} // namespace

void PhotoMode::SetPhotoModeLoadSettings(int value)
{
    // Anything but 0 or 1 is dropped before the stored flag or the row is touched. The action
    // reads the flag from *m_photoModeValues and not from `value`, so it depends on DropdownChange
    // storing the new state before running it.
    if (value == 0 || value == 1)
        DropdownChange(m_loadSavedSettings, m_photoModeValues->m_loadSavedSettings, value,
                       [this] { WriteSettingsBack(*m_photoModeValues, m_veldraUI.Get()); });
}

void PhotoMode::SetPhotoModeRevertOnDisabledSettings(int value)
{
    if (value == 0 || value == 1)
        DropdownChange(m_resetPhotoModeOnDisable, m_photoModeValues->m_revertOnDisabled, value,
                       [this] { WriteSettingsBack(*m_photoModeValues, m_veldraUI.Get()); });
}

// ---- Panel 2: engine quality ----

void PhotoMode::CreateEngineSettingsUI()
{
    engine::SceneObject* area = m_panelTransformSettings.m_engine.Get();
    if (!area)
        return;
    engine::Application& app = GetEngine().App();
    PhotoModeValues& v = *m_photoModeValues;
    const PhotoModeMinAndMaxValues& bounds = m_minMaxValues;
    v.m_vSync = app.Quality().vSyncCount;
    v.m_targetFPS = app.TargetFrameRate();
    v.m_globalVolume = app.Audio().masterVolume;
    const bool builtIn = m_renderPipeline == EnvironmentRenderer::BuiltIn;
    const bool hd = m_renderPipeline == EnvironmentRenderer::HighDefinition;
    // Only the built-in pipeline takes these four from the engine's quality settings. On the
    // others, the rows start from what the values object already holds.
    if (builtIn)
    {
        v.m_lodBias = app.Quality().lodBias;
        v.m_shadowDistance = app.Quality().shadowDistance;
        v.m_shadowCascades = app.Quality().shadowCascades;
        v.m_shadowResolution = static_cast<int>(app.Quality().shadowResolution);
    }
    Header(m_engineSettingsGeneralHeader, area, "General Settings");
    Slider(m_engineVolume, area, "Global Volume", v.m_globalVolume, bounds.m_globalVolume,
           &PhotoMode::SetEngineVolume, bounds.m_0To1);
    // The lightweight pipeline gets neither the LOD row nor any shadow row. Their RowRefs are then
    // not filled here, which the handlers have to cope with when RefreshAllUI calls them.
    if (m_renderPipeline != EnvironmentRenderer::Lightweight)
    {
        Slider(m_engineLODBias, area, "LOD Bias", v.m_lodBias,
               hd ? engine::Vector2{0.001f, 10.0f} : bounds.m_lodBias, &PhotoMode::SetEngineLODBias);
        Header(m_engineSettingsShadowHeader, area, "Shadow Settings");
        Slider(m_engineShadowDistance, area, "Shadow Distance", v.m_shadowDistance,
               hd ? engine::Vector2{0.0f, 5000.0f} : bounds.m_shadowDistance,
               &PhotoMode::SetEngineShadowDistance);
        // The field holds a slice count, but on the built-in pipeline the row needs an option: 4
        // slices select option 2. Other pipelines use the stored number as the option unchanged.
        Dropdown(m_engineShadowCascades, area, "Shadow Cascades",
                 builtIn ? CascadeOption(v.m_shadowCascades) : v.m_shadowCascades,
                 &PhotoMode::SetEngineShadowCascades, PhotoModeValues::GetShadowCascadeOptions());
        if (builtIn)
            Dropdown(m_engineShadownResolution, area, "Shadow Resolution", v.m_shadowResolution,
                     &PhotoMode::SetEngineShadowResolution, PhotoModeValues::GetShadowQualityOptions());
    }
    Header(m_engineSettingsVSyncHeader, area, "V-Sync Settings");
    const int targetFps = v.m_targetFPS;
    Dropdown(m_engineVSync, area, "V-Sync Count", v.m_vSync, &PhotoMode::SetEngineVSync,
             PhotoModeValues::GetVsyncOptions());
    IntSlider(m_engineTargetFPS, area, "Target FPS", targetFps, bounds.m_targetFPS,
              &PhotoMode::SetEngineTargetFPS);
    // The target applies only while v-sync is off, so its row is hidden for any other count.
    // SetEngineVSync keeps this up to date afterwards.
    SetShown(m_engineTargetFPS ? &m_engineTargetFPS->Object() : nullptr, v.m_vSync == 0);
}

void PhotoMode::SetEngineVolume(float value)
{
    SliderChange(m_engineVolume, m_photoModeValues->m_globalVolume, value,
                 [&] { GetEngine().App().Audio().masterVolume = value; });
}

void PhotoMode::SetEngineLODBias(float value)
{
    SliderChange(
        m_engineLODBias, m_photoModeValues->m_lodBias, value,
        [&]
        {
            // On the high definition pipeline the engine's own LOD bias is not written, although
            // the row is there.
            if (m_renderPipeline != EnvironmentRenderer::HighDefinition)
                GetEngine().App().Quality().lodBias = value;
        },
        During::Synchronising);
}

void PhotoMode::SetEngineShadowDistance(float value)
{
    SliderChange(m_engineShadowDistance, m_photoModeValues->m_shadowDistance, value,
                 [&]
                 {
                     if (m_renderPipeline == EnvironmentRenderer::BuiltIn)
                         GetEngine().App().Quality().shadowDistance = value;
                 });
}

void PhotoMode::SetEngineShadowCascades(int value)
{
    const bool builtIn = m_renderPipeline == EnvironmentRenderer::BuiltIn;
    // The clamp keeps the table lookup in range: option 2 gives 4 slices, 7 is treated as 2 and
    // also gives 4, and -1 gives 1. Outside the built-in pipeline the value passes through as it
    // came.
    const int count = builtIn ? kCascadeCounts[static_cast<std::size_t>(std::clamp(value, 0, 2))] : value;
    int& field = m_photoModeValues->m_shadowCascades;
    // The row needs the option, so `value` goes in here and the field is corrected below only if
    // the change was accepted. Choosing option 1 thus ends with 2 in the field; a refused change
    // must not reach that assignment.
    const bool accepted = DropdownChange(m_engineShadowCascades, field, value,
                                         [&]
                                         {
                                             if (builtIn)
                                                 GetEngine().App().Quality().shadowCascades = count;
                                         });
    if (accepted)
        field = count; // the values keep the slice count, the row its option
}

void PhotoMode::SetEngineShadowResolution(int value)
{
    DropdownChange(m_engineShadownResolution, m_photoModeValues->m_shadowResolution, value,
                   [&]
                   {
                       // The clamp keeps the cast within the enum values 0 to 3, so a stored 5 is
                       // applied as 3.
                       if (m_renderPipeline == EnvironmentRenderer::BuiltIn)
                           GetEngine().App().Quality().shadowResolution =
                               static_cast<engine::ShadowResolution>(std::clamp(value, 0, 3));
                   });
}

// The one place where the two pacing settings meet. With v-sync on, the engine gets -1 and the
// chosen rate stays in the values: a target of 60 is sent as -1 at sync count 1, and as 60 again
// once the count returns to 0.
void PhotoMode::ApplyTargetFrameRate()
{
    const PhotoModeValues& v = *m_photoModeValues;
    GetEngine().App().SetTargetFrameRate(v.m_vSync != 0 ? -1 : v.m_targetFPS);
}

void PhotoMode::SetEngineVSync(int value)
{
    // A refused change ends here, so neither the visibility of the target row nor the frame pacing
    // moves.
    if (!DropdownChange(m_engineVSync, m_photoModeValues->m_vSync, value,
                        [&] { GetEngine().App().Quality().vSyncCount = value; }))
        return;
    // The frame pacing follows the sync also while synchronising.
    SetShown(m_engineTargetFPS ? &m_engineTargetFPS->Object() : nullptr, value == 0);
    // Reads the sync count from the values, so it has to follow the DropdownChange that stores it.
    ApplyTargetFrameRate();
}

void PhotoMode::SetEngineTargetFPS(float value)
{
    if (!Accepts(m_engineTargetFPS))
        return;
    // The fraction is cut off, not rounded: 59.9 is stored as 59. The row is then written from the
    // stored integer, so it shows the rate that is kept.
    m_photoModeValues->m_targetFPS = static_cast<int>(value);
    if (!m_isUpdatingValues)
        ApplyTargetFrameRate();
    WriteSlider(m_engineTargetFPS, static_cast<float>(m_photoModeValues->m_targetFPS));
}

// ---- Panel 3: camera ----

void PhotoMode::CreateCameraSettingsUI()
{
    engine::SceneObject* area = m_panelTransformSettings.m_camera.Get();
    // Needs the engine panel as well as its own; without either, no camera row is built.
    if (!area || !m_panelTransformSettings.m_engine)
        return;
    engine::Engine& engine = GetEngine();
    PhotoModeValues& v = *m_photoModeValues;
    const PhotoModeMinAndMaxValues& bounds = m_minMaxValues;
    v.m_vSync = engine.App().Quality().vSyncCount;
    v.m_targetFPS = engine.App().TargetFrameRate();
    v.m_globalVolume = engine.App().Audio().masterVolume;
    const engine::PostProcessLayer* layer = m_postProcessingLayer.Get();
    if (m_renderPipeline == EnvironmentRenderer::BuiltIn && layer)
        v.m_antiAliasing = static_cast<int>(layer->Antialiasing());
    engine::Camera* camera = m_targetCamera.Get();
    if (camera)
    {
        v.m_fieldOfView = camera->FieldOfView();
        // Has no row in this panel, but SetEngineCullingDistance uses it as the base to which the
        // extra distance is added.
        v.m_farClipPlane = camera->FarClipPlane();
        v.m_cameraRoll = VeldraAPI::GetCameraRoll(engine, camera);
    }
    Header(m_cameraSettingsGeneralHeader, area, "General Settings");
    Dropdown(m_engineAA, area, "Anti-Alias Level", v.m_antiAliasing, &PhotoMode::SetEngineAA,
             PhotoModeValues::GetAntiAliasingOptions());
    // The row is hidden in just one case: the built-in pipeline without a post-processing layer,
    // where SetEngineAA would have nothing to apply the choice to.
    SetShown(m_engineAA ? &m_engineAA->Object() : nullptr,
             m_renderPipeline != EnvironmentRenderer::BuiltIn || layer != nullptr);
    if (SceneProfile())
    {
        VeldraAPI::GetCullingSettings(v.m_veldraCullinDistance);
        Slider(m_cullingDistance, area, "Extra Culling Distance", v.m_veldraCullinDistance,
               bounds.m_veldraCullinDistance, &PhotoMode::SetEngineCullingDistance);
    }
    // Field of view needs a camera to act on, whereas the roll row below is built even without
    // one.
    if (camera)
        Slider(m_fieldOfView, area, "Field Of View", v.m_fieldOfView, bounds.m_fieldOfView,
               &PhotoMode::SetEngineFieldOfView);
    Slider(m_cameraRoll, area, "Camera Roll", v.m_cameraRoll, bounds.m_cameraRoll,
           &PhotoMode::SetEngineCameraRoll);
    if (camera)
        VeldraAPI::SetCameraRoll(engine, v.m_cameraRoll, camera);
}

void PhotoMode::SetEngineAA(int value)
{
    DropdownChange(m_engineAA, m_photoModeValues->m_antiAliasing, value,
                   [&]
                   {
                       // Option 0 switches antialiasing off and every other option selects FXAA,
                       // so options 1 and 3 set the same mode on the layer.
                       if (engine::PostProcessLayer* layer = m_postProcessingLayer.Get();
                           layer && m_renderPipeline == EnvironmentRenderer::BuiltIn)
                           layer->SetAntialiasing(value == 0 ? engine::AntialiasingMode::None
                                                             : engine::AntialiasingMode::Fxaa);
                   });
}

void PhotoMode::SetEngineCullingDistance(float value)
{
    SliderChange(m_cullingDistance, m_photoModeValues->m_veldraCullinDistance, value,
                 [&]
                 {
                     // The far plane is computed from the stored base and not from the camera's
                     // present one, so repeated moves do not add up: with a base of 1000, an extra
                     // 200 gives 1200, and a later 300 gives 1300 instead of 1500.
                     VeldraAPI::SetCullingSettings(
                         GetEngine(), value, m_photoModeValues->m_farClipPlane + value, m_targetCamera.Get());
                 });
}

void PhotoMode::SetEngineFieldOfView(float value)
{
    SliderChange(m_fieldOfView, m_photoModeValues->m_fieldOfView, value,
                 [&]
                 {
                     // The camera is looked up on each change and may be absent; the engine side
                     // is then skipped.
                     if (engine::Camera* camera = m_targetCamera.Get())
                         camera->SetFieldOfView(value);
                 });
}

void PhotoMode::SetEngineCameraRoll(float value)
{
    SliderChange(m_cameraRoll, m_photoModeValues->m_cameraRoll, value,
                 [&] { VeldraAPI::SetCameraRoll(GetEngine(), value, m_targetCamera.Get()); });
}

} // namespace Veldra
