// Panel 7: lighting, fog, sky box, weather and wind.

#include "photomode/PhotoMode.h"
#include "photomode/RotationAngles.h"
#include "photomode/VeldraAPI.h"
#include "platform/engine/Engine.h"
#include "platform/engine/render/Light.h"

#include <array>

namespace Veldra
{
namespace
{
/// Fog mode <-> its option: linear 0, exponential 1, exponential squared 2.
int FogOption(engine::FogMode mode)
{
    // The engine's enum starts one higher than the dropdown: an enum value of 3 gives option 2.
    // SetVeldraFogMode does the reverse, so the two must change together.
    return static_cast<int>(mode) - 1;
}

void ShowRow(const PhotoModeUtils::RowRef& row, bool shown)
{
    // A row that was not built passes a null object on, which lets callers list rows without
    // checking which ones this panel has.
    SetShown(row ? &row->Object() : nullptr, shown);
}
} // namespace

namespace
{
/// "<name> (<sector>)" for a heading in eighths of a turn, `turn` being a whole turn; north
/// straddles 0.
std::string CompassLabel(const char* name, float heading, float turn)
{
    // The order is clockwise from north, and the loop below uses the position in this array as the
    // sector number.
    static constexpr std::array<const char*, 8> kSectors{"N", "NE", "E", "SE", "S", "SW", "W", "NW"};
    const float eighth = turn / 8.0f;
    std::size_t sector = 0;
    // Sectors are centred on their heading, so borders lie half an eighth off. With a turn of 360,
    // a heading of 100 passes 22.5 and 67.5 but not 112.5 and stops at 2, "E". Headings below 22.5
    // or above 337.5 skip the loop and stay at "N"; without this test, 350 would run on to "NW".
    if (heading >= eighth * 0.5f && heading <= turn - eighth * 0.5f)
        while (sector < 7 && heading >= eighth * (static_cast<float>(sector) + 0.5f))
            ++sector;
    return std::string(name) + " (" + kSectors[sector] + ")";
}
} // namespace

// Headings are in degrees here, so a sector is 45 wide and 180 gives "Sun Rotation (S)".
std::string PhotoMode::SunRotationLabel(float degrees)
{
    return CompassLabel("Sun Rotation", degrees, 360.0f);
}

// Wind direction is a fraction of a turn, not degrees: a sector is 0.125 wide, and 0.25 gives
// "Wind Direction (E)". Passing degrees would put nearly every heading in the north.
std::string PhotoMode::WindDirectionLabel(float direction)
{
    return CompassLabel("Wind Direction", direction, 1.0f);
}

// Reads the scene's present state into the values first and builds rows from them afterwards, so
// the controls open on what the scene shows. Outside the high definition pipeline the toolkit's
// weather decides between time of day with weather rows and the engine's own sky rows. Under high
// definition neither set is built, and just the wind section can appear.
void PhotoMode::CreateLightingSettingsUI()
{
    engine::SceneObject* area = m_panelTransformSettings.m_lighting.Get();
    if (!area)
        return;
    engine::Engine& engine = GetEngine();
    PhotoModeValues& v = *m_photoModeValues;
    engine::Light* sun = m_mainSunLight.Get();
    // Without a profile, the time of day values keep what they held before.
    if (const VeldraSceneProfile* profile = SceneProfile())
    {
        v.m_veldraTimeOfDayEnabled = profile->m_enableTimeOfDay;
        v.m_veldraTime = profile->m_timeOfDayHour;
    }
    VeldraAPI::GetSunRotation(v.m_sunPitch, v.m_sunRotation, sun);
    VeldraAPI::GetFogSettings(engine, v.m_fogMode, v.m_fogColor, v.m_fogDensity, v.m_fogStart, v.m_fogEnd);
    v.m_ambientIntensity = VeldraAPI::GetAmbientIntensity(engine);
    if (m_renderPipeline != EnvironmentRenderer::HighDefinition)
    {
        if (m_hvWeatherPresent)
        {
            BuildTimeOfDayRows(area);
            CreateWeatherSettingsUI();
            return; // the toolkit's weather owns the wind: no override row
        }
        BuildEngineSkyRows(area);
    }
    float speed = 0.0f, direction = 0.0f;
    // The speed and direction are taken over, and the section built, just when the call reports
    // that there are wind settings to read.
    if (VeldraAPI::GetVeldraWindSettings(speed, direction))
    {
        v.m_veldraWindSpeed = speed;
        v.m_veldraWindDirection = direction;
        Header(m_veldraWindHeader, area, "Wind Settings");
        Toggle(m_veldraWindSettingsOverride, area, "Override Wind", v.m_veldraWindSettingsOverride,
               &PhotoMode::SetWindOverride);
        BuildWindRows(area);
    }
    // Runs after the wind rows are built, since building them does not look at the override. If no
    // wind section was built, the rows are empty and ShowRow copes with that.
    if (!v.m_veldraWindSettingsOverride)
    {
        ShowRow(m_veldraWindSpeed, false);
        ShowRow(m_veldraWindDirection, false);
    }
}

void PhotoMode::BuildEngineSkyRows(engine::SceneObject* area)
{
    // The toolkit's sky is not in charge: the engine's sky box, sun and fog are edited directly.
    engine::Engine& engine = GetEngine();
    PhotoModeValues& v = *m_photoModeValues;
    const PhotoModeMinAndMaxValues& bounds = m_minMaxValues;
    engine::Light* sun = m_mainSunLight.Get();
    // The result decides further down whether the sky box section is built, and the same call
    // fills the exposure, rotation and tint that its rows start from.
    m_engineSkyboxPresent =
        VeldraAPI::GetEngineHDRISkybox(engine, v.m_skyboxExposure, v.m_skyboxRotation, v.m_skyboxTint);
    // Moves a negative angle up by one turn, so -90 becomes 270 and names the same heading. One
    // turn is added once, so this covers angles down to -360.
    if (v.m_skyboxRotation < 0.0f)
        v.m_skyboxRotation += 360.0f;
    if (m_renderPipeline != EnvironmentRenderer::HighDefinition)
    {
        Header(m_lightingAmbientHeader, area, "Ambient Settings");
        Slider(m_veldraAmbientIntensity, area, "Ambient Intensity", v.m_ambientIntensity,
               bounds.m_ambientIntensity, &PhotoMode::SetAmbientIntensity);
    }
    // Sun rows need a light to edit. Without one the section is left out, and the hiding loop at
    // the end meets empty rows.
    if (sun)
    {
        VeldraAPI::GetEngineSunSettings(v.m_sunIntensity, v.m_sunColor, v.m_sunKelvinValue, sun);
        Header(m_lightingSunHeader, area, "Sun Settings");
        Toggle(m_veldraSunOverride, area, "Override Sun", v.m_sunOverride, &PhotoMode::SetVeldraSunOverride);
        Slider(m_veldraSunAngle, area, "Sun Rotation", v.m_sunRotation, bounds.m_sunRotation,
               &PhotoMode::SetVeldraSunAngle);
        Slider(m_veldraSunPitch, area, "Sun Pitch", v.m_sunPitch, bounds.m_sunPitch,
               &PhotoMode::SetVeldraSunPitch);
        Slider(m_veldraSunIntensity, area, "Sun Intensity", v.m_sunIntensity, bounds.m_sunIntensity,
               &PhotoMode::SetVeldraSunIntensity);
        PhotoModeUtils::CreateColorField(m_veldraSunColor, area, "Sun Color", v.m_sunColor,
                                         [this] { OpenColorPickerSunColor(); });
    }
    Header(m_lightingFogHeader, area, "Fog Settings");
    Toggle(m_veldraFogOverride, area, "Override Fog", v.m_fogOverride, &PhotoMode::SetVeldraFogOverride);
    Dropdown(m_veldraFogMode, area, "Fog Mode", FogOption(v.m_fogMode), &PhotoMode::SetVeldraFogMode,
             PhotoModeValues::GetFogModeOptions());
    PhotoModeUtils::CreateColorField(m_veldraFogColor, area, "Fog Color", v.m_fogColor,
                                     [this] { OpenColorPickerFog(); });
    Slider(m_veldraFogStart, area, "Fog Start", v.m_fogStart, bounds.m_fogStart,
           &PhotoMode::SetVeldraFogStart);
    Slider(m_veldraFogEnd, area, "Fog End", v.m_fogEnd, bounds.m_fogEnd, &PhotoMode::SetVeldraFogEnd);
    Slider(m_veldraFogDensity, area, "Fog Density", v.m_fogDensity, bounds.m_fogDensity,
           &PhotoMode::SetVeldraFogDensity);
    // Has to follow the creation of the fog rows, because it picks between start and end or
    // density by showing and hiding rows that exist.
    ShowFogRows();
    if (m_engineSkyboxPresent)
    {
        Header(m_lightingSkyboxHeader, area, "Skybox Settings");
        Toggle(m_veldraSkyboxOverride, area, "Override Skybox", v.m_skyboxOverride,
               &PhotoMode::SetVeldraSkyboxOverride);
        Slider(m_veldraSkyboxRotation, area, "Skybox Rotation", v.m_skyboxRotation, bounds.m_skyboxRotation,
               &PhotoMode::SetVeldraSkyboxRotation);
        Slider(m_veldraSkyboxExposure, area, "Skybox Exposure", v.m_skyboxExposure, bounds.m_skyboxExposure,
               &PhotoMode::SetVeldraSkyboxExposure);
        PhotoModeUtils::CreateColorField(m_veldraSkyboxTint, area, "Skybox Tint Color", v.m_skyboxTint,
                                         [this] { OpenColorPickerSkyboxTint(); });
    }
    // These loops just hide. A group whose override is on is left as built, so the choice
    // ShowFogRows made between linear and density rows survives.
    for (const RowRef* row :
         {&m_veldraFogMode, &m_veldraFogColor, &m_veldraFogStart, &m_veldraFogEnd, &m_veldraFogDensity})
        if (!v.m_fogOverride)
            ShowRow(*row, false);
    for (const RowRef* row : {&m_veldraSkyboxRotation, &m_veldraSkyboxExposure, &m_veldraSkyboxTint})
        if (!v.m_skyboxOverride)
            ShowRow(*row, false);
    for (const RowRef* row :
         {&m_veldraSunAngle, &m_veldraSunPitch, &m_veldraSunIntensity, &m_veldraSunKelvin, &m_veldraSunColor})
        if (!v.m_sunOverride)
            ShowRow(*row, false);
}

// Builds the rows for a scene whose sky the toolkit's weather drives. There are no override
// toggles here: the sliders act on the weather's clock and on the extra fog it adds to the scene.
void PhotoMode::BuildTimeOfDayRows(engine::SceneObject* area)
{
    PhotoModeValues& v = *m_photoModeValues;
    const PhotoModeMinAndMaxValues& bounds = m_minMaxValues;
    if (const HalvornGlobalWeather* weather = m_weather.Get())
    {
        // In this layout m_fogColor holds the weather's additional fog colour, not the engine's
        // fog colour. UpdateFogSettings makes the same distinction when it writes the colour back.
        v.m_fogColor = weather->AdditionalFogColor();
        v.m_veldraAdditionalLinearFog = weather->AdditionalFogDistance();
        v.m_veldraAdditionalExponentialFog = weather->AdditionalFogDensity();
    }
    Header(m_lightingGeneralHeader, area, "Time Of Day Settings");
    Slider(m_veldraTime, area, "Current Time", v.m_veldraTime, bounds.m_veldraTime,
           &PhotoMode::SetVeldraTime);
    Slider(m_veldraSunAngle, area, "Sun Rotation", v.m_sunRotation, bounds.m_sunRotation,
           &PhotoMode::SetVeldraSunAngle);
    Toggle(m_veldraTimeOfDayEnabled, area, "Time of Day Enabled", v.m_veldraTimeOfDayEnabled,
           &PhotoMode::SetVeldraTimeOfDayEnabled);
    Slider(m_veldraTimeScale, area, "Time Scale", v.m_veldraTimeScale, bounds.m_veldraTimeScale,
           &PhotoMode::SetVeldraTimeScale);
    // The scale row is shown only while the clock is enabled; SetVeldraTimeOfDayEnabled repeats
    // this when the toggle changes.
    ShowRow(m_veldraTimeScale, v.m_veldraTimeOfDayEnabled);
    Header(m_lightingFogHeader, area, "Fog Settings");
    PhotoModeUtils::CreateColorField(m_veldraFogColor, area, "Extra Fog Color", v.m_fogColor,
                                     [this] { OpenColorPickerFog(); });
    Slider(m_veldraAdditionalLinearFog, area, "Extra Fog Distance", v.m_veldraAdditionalLinearFog,
           bounds.m_veldraAdditionalLinearFog, &PhotoMode::SetAdditionalLinearFog);
    Slider(m_veldraAdditionalExponentialFog, area, "Extra Fog Distance", v.m_veldraAdditionalExponentialFog,
           bounds.m_veldraAdditionalExponentialFog, &PhotoMode::SetAdditionalExponentialFog);
    // Both fog amounts get a row, but one is shown: the linear distance under linear fog, the
    // exponential amount under the other modes. The choice is made from the engine's render state
    // at build time.
    const bool linear = GetEngine().App().Render().fogMode == engine::FogMode::Linear;
    ShowRow(m_veldraAdditionalLinearFog, linear);
    ShowRow(m_veldraAdditionalExponentialFog, !linear);
}

// Checks the panel area and the weather flag itself, although CreateLightingSettingsUI has tested
// both before calling. The rows go into the same lighting area, below the time of day rows.
void PhotoMode::CreateWeatherSettingsUI()
{
    engine::SceneObject* area = m_panelTransformSettings.m_lighting.Get();
    if (!area || !m_hvWeatherPresent)
        return;
    PhotoModeValues& v = *m_photoModeValues;
    if (const HalvornGlobalWeather* weather = m_weather.Get())
    {
        // What the row switches: the weather's status (rain and snow may each be barred as well).
        v.m_veldraWeatherEnabled = !weather->IsWeatherFXDisabled();
        // Rain and snow are read from the weather so that the buttons' first labels and the first
        // click start from what is actually falling.
        v.m_veldraWeatherRain = weather->IsRaining();
        v.m_veldraWeatherSnow = weather->IsSnowing();
    }
    Header(m_lightingWeatherHeader, area, "Weather Settings");
    Toggle(m_veldraWeatherEnabled, area, "Weather Enabled", v.m_veldraWeatherEnabled,
           &PhotoMode::SetVeldraWeatherEnabled);
    // The caption given here is provisional: OnSetRain replaces it with "Stop Rain" if rain is
    // already falling. The button has to exist by then, because OnSetRain returns at once without
    // it.
    PhotoModeUtils::CreateButton(m_veldraWeatherToggleRain, area, "Rain", "Start Rain",
                                 [this] { OnToggleRainClicked(); });
    PhotoModeUtils::CreateButton(m_veldraWeatherToggleSnow, area, "Snow", "Start Snow",
                                 [this] { OnToggleSnowClicked(); });
    // The buttons show what the weather does now.
    OnSetRain(v.m_veldraWeatherRain, true);
    // Passing true limits the call to the stored flag and the buttons, so building the panel does
    // not restart or stop the snow.
    OnSetSnow(v.m_veldraWeatherSnow, true);
    ShowRow(m_veldraWeatherToggleRain, v.m_veldraWeatherEnabled);
    ShowRow(m_veldraWeatherToggleSnow, v.m_veldraWeatherEnabled);
    float speed = 0.0f, direction = 0.0f;
    // Wind has no override toggle in this layout, so its rows stay visible whatever
    // m_veldraWindSettingsOverride holds.
    if (VeldraAPI::GetVeldraWindSettings(speed, direction))
    {
        v.m_veldraWindSpeed = speed;
        v.m_veldraWindDirection = direction;
        Header(m_veldraWindHeader, area, "Wind Settings");
        BuildWindRows(area);
    }
}

// Both callers store the scene's current speed and direction in the values just before this, and
// the sliders start from those.
void PhotoMode::BuildWindRows(engine::SceneObject* area)
{
    const PhotoModeValues& v = *m_photoModeValues;
    Slider(m_veldraWindDirection, area, "Wind Direction", v.m_veldraWindDirection,
           m_minMaxValues.m_veldraWindDirection, &PhotoMode::SetVeldraWindDirection);
    Slider(m_veldraWindSpeed, area, "Wind Speed", v.m_veldraWindSpeed, m_minMaxValues.m_veldraWindSpeed,
           &PhotoMode::SetVeldraWindSpeed);
}

void PhotoMode::SetAmbientIntensity(float value)
{
    SliderChange(
        m_veldraAmbientIntensity, m_photoModeValues->m_ambientIntensity, value,
        [&] { VeldraAPI::SetAmbientIntensity(GetEngine(), value); }, During::Synchronising);
}

// Takes the values as a parameter so that one path can both apply the edited sun and put the saved
// one back. Intensity and colour go through one call, rotation and pitch through another; both are
// needed for a full restore.
void PhotoMode::ApplySunSettings(const PhotoModeValues& values)
{
    engine::Light* sun = m_mainSunLight.Get();
    VeldraAPI::SetEngineSunSettings(values.m_sunIntensity, values.m_sunColor, values.m_sunKelvinValue, sun);
    VeldraAPI::SetSunRotation(values.m_sunPitch, values.m_sunRotation, sun);
}

// Switching on applies the edited values, switching off the saved ones. The edits stay in
// m_photoModeValues meanwhile, so switching on again brings them back. If DropdownChange refuses
// the change, the rows keep their visibility.
void PhotoMode::SetVeldraSunOverride(int value)
{
    if (!DropdownChange(m_veldraSunOverride, m_photoModeValues->m_sunOverride, value,
                        [&] { ApplySunSettings(value != 0 ? *m_photoModeValues : *m_savedPhotoModeValues); }))
        return;
    for (const RowRef* row :
         {&m_veldraSunAngle, &m_veldraSunPitch, &m_veldraSunIntensity, &m_veldraSunKelvin, &m_veldraSunColor})
        ShowRow(*row, value != 0);
}

void PhotoMode::SetVeldraSunAngle(float value)
{
    const bool applied = SliderChange(
        m_veldraSunAngle, m_photoModeValues->m_sunRotation, value,
        [&]
        {
            // The time of day system gets the first chance to take the angle. If it declines, the
            // light is turned directly, together with the stored pitch because that call sets both
            // angles at once.
            if (!VeldraAPI::SetTimeOfDaySunRotation(value, m_mainSunLight.Get()))
                VeldraAPI::SetSunRotation(m_photoModeValues->m_sunPitch, value, m_mainSunLight.Get());
        });
    // The caption carries the compass sector and so has to follow the angle: 100 shows "Sun
    // Rotation (E)". The row is dereferenced unchecked, which relies on a true result from
    // SliderChange.
    if (applied)
        m_veldraSunAngle->SetLabel(SunRotationLabel(value), 0);
}

void PhotoMode::SetVeldraSunPitch(float value)
{
    // The new pitch comes from the argument and the heading from the values, so moving this slider
    // leaves the sun's compass direction as it was.
    SliderChange(
        m_veldraSunPitch, m_photoModeValues->m_sunPitch, value,
        [&] { VeldraAPI::SetSunRotation(value, m_photoModeValues->m_sunRotation, m_mainSunLight.Get()); },
        During::Synchronising);
}

void PhotoMode::SetVeldraSunIntensity(float value)
{
    SliderChange(m_veldraSunIntensity, m_photoModeValues->m_sunIntensity, value,
                 [this]
                 {
                     // The callback reads the intensity from the values and not from the argument,
                     // so it depends on SliderChange storing the new number before running it. The
                     // fog and sky box sliders rely on the same order.
                     const PhotoModeValues& v = *m_photoModeValues;
                     VeldraAPI::SetEngineSunSettings(v.m_sunIntensity, v.m_sunColor, v.m_sunKelvinValue,
                                                     m_mainSunLight.Get());
                 });
}

// Serves as the picker's apply step: TakePickedColor has put the new colour into the values by the
// time this sends it to the light and repaints the row's swatch.
void PhotoMode::UpdateSunColor()
{
    const PhotoModeValues& v = *m_photoModeValues;
    VeldraAPI::SetEngineSunSettings(v.m_sunIntensity, v.m_sunColor, v.m_sunKelvinValue, m_mainSunLight.Get());
    if (m_veldraSunColor)
        m_veldraSunColor->SetColorPreviewImage(v.m_sunColor);
}

void PhotoMode::ShowFogRows()
{
    // The mode comes from the engine's render state, not from the values, so callers that change
    // the mode must apply it before calling this. Linear fog is described by start and end, the
    // other modes by density, and with the override off all five rows are hidden.
    const bool linear = GetEngine().App().Render().fogMode == engine::FogMode::Linear;
    const bool on = m_photoModeValues->m_fogOverride;
    ShowRow(m_veldraFogMode, on);
    ShowRow(m_veldraFogColor, on);
    ShowRow(m_veldraFogStart, on && linear);
    ShowRow(m_veldraFogEnd, on && linear);
    ShowRow(m_veldraFogDensity, on && !linear);
}

// Like ApplySunSettings, this takes either the edited or the saved values, which is how
// SetWindOverride restores the scene's wind.
void PhotoMode::ApplyWind(const PhotoModeValues& values)
{
    VeldraAPI::SetVeldraWindSettings(values.m_veldraWindSpeed, values.m_veldraWindDirection);
}

// Sends the fog to whichever system owns it. With the toolkit's weather just the extra fog colour
// is written here; its two amounts have setters of their own. Otherwise the full set goes to the
// engine. Under high definition nothing is sent and only the swatch is refreshed.
void PhotoMode::UpdateFogSettings()
{
    if (m_renderPipeline != EnvironmentRenderer::HighDefinition && m_hvWeatherPresent)
        VeldraAPI::SetAdditionalFogColor(m_photoModeValues->m_fogColor);
    else if (m_renderPipeline != EnvironmentRenderer::HighDefinition)
    {
        // The override is consulted here, so a change made while it is off is stored but the saved
        // fog is what gets applied. It also means that SetVeldraFogOverride needs no restore code
        // of its own.
        const PhotoModeValues& v =
            m_photoModeValues->m_fogOverride ? *m_photoModeValues : *m_savedPhotoModeValues;
        VeldraAPI::SetFogSettings(GetEngine(), v.m_fogMode, v.m_fogColor, v.m_fogDensity, v.m_fogStart,
                                  v.m_fogEnd);
    }
    // The swatch shows the edited colour even when the saved fog has just been applied, since it
    // stands for the value in the row.
    if (m_veldraFogColor)
        m_veldraFogColor->SetColorPreviewImage(m_photoModeValues->m_fogColor);
}

void PhotoMode::SetVeldraFogOverride(int value)
{
    // The fog callback tests m_fogOverride in the values, so the new toggle state must be stored
    // before it runs.
    if (DropdownChange(m_veldraFogOverride, m_photoModeValues->m_fogOverride, value,
                       [this] { UpdateFogSettings(); }))
        ShowFogRows();
}

// Does its own storing instead of using DropdownChange, because the stored enum is one higher than
// the option: option 0 is stored as 1 and option 2 as 3.
void PhotoMode::SetVeldraFogMode(int value)
{
    if (!Accepts(m_veldraFogMode))
        return;
    if (value >= 0 && value <= 2)
        m_photoModeValues->m_fogMode = static_cast<engine::FogMode>(value + 1);
    // While the controls are being filled from the values, the world is left alone; the dropdown
    // and row visibility are still brought up to date.
    if (!m_isUpdatingValues)
        UpdateFogSettings();
    WriteDropdown(m_veldraFogMode, value);
    // Comes after UpdateFogSettings because the visible rows depend on the mode the engine has by
    // then.
    ShowFogRows();
}

void PhotoMode::SetVeldraFogStart(float value)
{
    SliderChange(m_veldraFogStart, m_photoModeValues->m_fogStart, value, [this] { UpdateFogSettings(); });
}

void PhotoMode::SetVeldraFogEnd(float value)
{
    SliderChange(m_veldraFogEnd, m_photoModeValues->m_fogEnd, value, [this] { UpdateFogSettings(); });
}

void PhotoMode::SetVeldraFogDensity(float value)
{
    SliderChange(m_veldraFogDensity, m_photoModeValues->m_fogDensity, value, [this] { UpdateFogSettings(); });
}

// Exposure, rotation and tint are written together, so a change to one of them resends the other
// two from the same set of values. Under high definition this does nothing.
void PhotoMode::ApplySkybox(const PhotoModeValues& v)
{
    if (m_renderPipeline != EnvironmentRenderer::HighDefinition)
        VeldraAPI::SetEngineHDRISkybox(GetEngine(), v.m_skyboxExposure, v.m_skyboxRotation, v.m_skyboxTint);
}

// Follows the pattern of the sun override: the edited sky box when on, the saved one when off,
// with the edits kept for the next time.
void PhotoMode::SetVeldraSkyboxOverride(int value)
{
    if (!DropdownChange(m_veldraSkyboxOverride, m_photoModeValues->m_skyboxOverride, value,
                        [&] { ApplySkybox(value != 0 ? *m_photoModeValues : *m_savedPhotoModeValues); }))
        return;
    for (const RowRef* row : {&m_veldraSkyboxRotation, &m_veldraSkyboxExposure, &m_veldraSkyboxTint})
        ShowRow(*row, value != 0);
}

void PhotoMode::SetVeldraSkyboxRotation(float value)
{
    SliderChange(m_veldraSkyboxRotation, m_photoModeValues->m_skyboxRotation, value,
                 [this] { ApplySkybox(*m_photoModeValues); });
}

void PhotoMode::SetVeldraSkyboxExposure(float value)
{
    SliderChange(m_veldraSkyboxExposure, m_photoModeValues->m_skyboxExposure, value,
                 [this] { ApplySkybox(*m_photoModeValues); });
}

// The picker's apply step for the tint. The swatch is repainted even where ApplySkybox has nothing
// to write to.
void PhotoMode::UpdateSkyboxTint()
{
    ApplySkybox(*m_photoModeValues);
    if (m_veldraSkyboxTint)
        m_veldraSkyboxTint->SetColorPreviewImage(m_photoModeValues->m_skyboxTint);
}

// `apply` is the Update method for the colour being picked. The flow would otherwise copy the
// colour on its next frame, and `apply`, which reads the values, would send the previous colour to
// the world. Without a flow, `apply` still runs on the values as they stand.
void PhotoMode::TakePickedColor(void (PhotoMode::*apply)())
{
    // The picker moved: its colour goes into the values first, then into the world.
    if (PhotoModeColorFlow* flow = m_colorFlow.Get())
        flow->UpdateColorPicker();
    (this->*apply)();
}

// Row, starting colour, mode and apply method must all refer to the same colour: the mode selects
// the field the flow writes, and the apply method reads it back. This needs the flow's m_values
// and m_photoModeValues to be the same object. Both fog layouts share this method, since each
// builds its colour row in m_veldraFogColor.
void PhotoMode::OpenColorPickerFog()
{
    if (PhotoModeColorFlow* flow = m_colorFlow.Get())
        flow->OpenColorPicker(m_veldraFogColor.Get(), m_photoModeValues->m_fogColor,
                              ColorPickerReferenceMode::FogColor,
                              [this] { TakePickedColor(&PhotoMode::UpdateFogSettings); });
}

void PhotoMode::OpenColorPickerSunColor()
{
    // The picker keeps this callback, with its plain `this`, until another opening replaces it, so
    // closing the window does not release it.
    if (PhotoModeColorFlow* flow = m_colorFlow.Get())
        flow->OpenColorPicker(m_veldraSunColor.Get(), m_photoModeValues->m_sunColor,
                              ColorPickerReferenceMode::SunColor,
                              [this] { TakePickedColor(&PhotoMode::UpdateSunColor); });
}

void PhotoMode::OpenColorPickerSkyboxTint()
{
    if (PhotoModeColorFlow* flow = m_colorFlow.Get())
        flow->OpenColorPicker(m_veldraSkyboxTint.Get(), m_photoModeValues->m_skyboxTint,
                              ColorPickerReferenceMode::SkyboxTintColor,
                              [this] { TakePickedColor(&PhotoMode::UpdateSkyboxTint); });
}

// ---- Weather, time of day and wind: stored and shown; the world follows where the toolkit's
// weather is in the scene ----

void PhotoMode::SetVeldraTime(float value)
{
    SliderChange(m_veldraTime, m_photoModeValues->m_veldraTime, value,
                 [&]
                 {
                     // The call takes the clock's state, hour and sun rotation together, so the
                     // two that did not change are passed from the values to keep them as they
                     // are.
                     VeldraAPI::SetTimeOfDaySettings(m_photoModeValues->m_veldraTimeOfDayEnabled, value,
                                                     m_photoModeValues->m_sunRotation, m_mainSunLight.Get());
                 });
}

void PhotoMode::SetVeldraTimeOfDayEnabled(int value)
{
    if (DropdownChange(m_veldraTimeOfDayEnabled, m_photoModeValues->m_veldraTimeOfDayEnabled, value,
                       [&]
                       {
                           // The stored hour and sun rotation go along with the switch, so
                           // toggling the clock does not move the time. Nonzero means on.
                           VeldraAPI::SetTimeOfDaySettings(value != 0, m_photoModeValues->m_veldraTime,
                                                           m_photoModeValues->m_sunRotation,
                                                           m_mainSunLight.Get());
                       }))
        ShowRow(m_veldraTimeScale, m_hvWeatherPresent && value != 0);
}

void PhotoMode::SetVeldraTimeScale(float value)
{
    // The scene's clock has no speed of its own here: the value is kept with the others.
    SliderChange(m_veldraTimeScale, m_photoModeValues->m_veldraTimeScale, value, [] {});
}

// Writes the amount straight to the weather's linear fog, without passing through
// UpdateFogSettings, which handles just the colour when the weather is present.
void PhotoMode::SetAdditionalLinearFog(float value)
{
    SliderChange(
        m_veldraAdditionalLinearFog, m_photoModeValues->m_veldraAdditionalLinearFog, value,
        [&] { VeldraAPI::SetAdditionalFogLinear(value); }, During::Synchronising);
}

// The counterpart for the non-linear fog modes. It has its own stored value, so the linear
// distance is untouched by this slider.
void PhotoMode::SetAdditionalExponentialFog(float value)
{
    SliderChange(
        m_veldraAdditionalExponentialFog, m_photoModeValues->m_veldraAdditionalExponentialFog, value,
        [&] { VeldraAPI::SetAdditionalFogExponential(value); }, During::Synchronising);
}

// Applies the edited wind when switched on and the saved wind when switched off. The rows change
// only after an accepted toggle, so they keep matching its state.
void PhotoMode::SetWindOverride(int value)
{
    if (!DropdownChange(m_veldraWindSettingsOverride, m_photoModeValues->m_veldraWindSettingsOverride, value,
                        [&] { ApplyWind(value != 0 ? *m_photoModeValues : *m_savedPhotoModeValues); }))
        return;
    ShowRow(m_veldraWindSpeed, value != 0);
    ShowRow(m_veldraWindDirection, value != 0);
}

void PhotoMode::SetVeldraWindDirection(float value)
{
    // Speed and direction are set by one call, so the stored speed is sent with the new direction.
    // The caption then follows: 0.5 shows "Wind Direction (S)".
    if (SliderChange(m_veldraWindDirection, m_photoModeValues->m_veldraWindDirection, value,
                     [&] { VeldraAPI::SetVeldraWindSettings(m_photoModeValues->m_veldraWindSpeed, value); }))
        m_veldraWindDirection->SetLabel(WindDirectionLabel(value), 0);
}

void PhotoMode::SetVeldraWindSpeed(float value)
{
    SliderChange(m_veldraWindSpeed, m_photoModeValues->m_veldraWindSpeed, value,
                 [&] { VeldraAPI::SetVeldraWindSettings(value, m_photoModeValues->m_veldraWindDirection); });
}

// Hides the rain and snow buttons while the weather is off. Their stored flags are not touched
// here, so the captions remain as they were when the buttons reappear.
void PhotoMode::SetVeldraWeatherEnabled(int value)
{
    if (!DropdownChange(m_veldraWeatherEnabled, m_photoModeValues->m_veldraWeatherEnabled, value,
                        [&] { VeldraAPI::SetWeatherEnabled(value != 0); }))
        return;
    ShowRow(m_veldraWeatherToggleRain, value != 0);
    ShowRow(m_veldraWeatherToggleSnow, value != 0);
}

void PhotoMode::OnToggleRainClicked()
{
    // The direction of the toggle comes from the stored flag and not from the weather, so the
    // click does what the button's caption announces.
    OnSetRain(!m_photoModeValues->m_veldraWeatherRain);
}

void PhotoMode::OnToggleSnowClicked()
{
    OnSetSnow(!m_photoModeValues->m_veldraWeatherSnow);
}

// Stores the rain state and brings the buttons in line with it. With `setValueOnly` the weather is
// not told, which is what the panel needs when it merely mirrors rain that is already falling.
// Without a rain button nothing happens, not even the store.
void PhotoMode::OnSetRain(bool on, bool setValueOnly)
{
    PhotoModeUIHelper* rain = m_veldraWeatherToggleRain.Get();
    if (!rain)
        return;
    m_photoModeValues->m_veldraWeatherRain = on;
    if (HalvornGlobalWeather* weather = m_weather.Get(); weather && !setValueOnly)
        on ? weather->PlayRain() : weather->StopRain();
    // No snow while it rains: the snow button waits until the rain stops.
    if (PhotoModeUIHelper* snow = m_veldraWeatherToggleSnow.Get())
        snow->SetButtonInactive(!on);
    rain->SetButtonLabel(on ? "Stop Rain" : "Start Rain", 0);
}

// The mirror image of OnSetRain, with the same early return and the same meaning of
// `setValueOnly`. A change to the way one hands over to the other's button belongs in both.
void PhotoMode::OnSetSnow(bool on, bool setValueOnly)
{
    PhotoModeUIHelper* snow = m_veldraWeatherToggleSnow.Get();
    if (!snow)
        return;
    m_photoModeValues->m_veldraWeatherSnow = on;
    if (HalvornGlobalWeather* weather = m_weather.Get(); weather && !setValueOnly)
        on ? weather->PlaySnow() : weather->StopSnow();
    if (PhotoModeUIHelper* rain = m_veldraWeatherToggleRain.Get())
        rain->SetButtonInactive(!on);
    snow->SetButtonLabel(on ? "Stop Snow" : "Start Snow", 0);
}

} // namespace Veldra
