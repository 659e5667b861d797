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
    return static_cast<int>(mode) - 1;
}

void ShowRow(const PhotoModeUtils::RowRef& row, bool shown)
{
    SetShown(row ? &row->Object() : nullptr, shown);
}
} // namespace

namespace
{
/// "<name> (<sector>)" for a heading in eighths of a turn, `turn` being a whole turn; north
/// straddles 0.
std::string CompassLabel(const char* name, float heading, float turn)
{
    static constexpr std::array<const char*, 8> kSectors{"N", "NE", "E", "SE", "S", "SW", "W", "NW"};
    const float eighth = turn / 8.0f;
    std::size_t sector = 0;
    if (heading >= eighth * 0.5f && heading <= turn - eighth * 0.5f)
        while (sector < 7 && heading >= eighth * (static_cast<float>(sector) + 0.5f))
            ++sector;
    return std::string(name) + " (" + kSectors[sector] + ")";
}
} // namespace

std::string PhotoMode::SunRotationLabel(float degrees)
{
    return CompassLabel("Sun Rotation", degrees, 360.0f);
}

std::string PhotoMode::WindDirectionLabel(float direction)
{
    return CompassLabel("Wind Direction", direction, 1.0f);
}

void PhotoMode::CreateLightingSettingsUI()
{
    engine::SceneObject* area = m_panelTransformSettings.m_lighting.Get();
    if (!area)
        return;
    engine::Engine& engine = GetEngine();
    PhotoModeValues& v = *m_photoModeValues;
    const PhotoModeMinAndMaxValues& bounds = m_minMaxValues;
    engine::Light* sun = m_mainSunLight.Get();
    VeldraAPI::GetSunRotation(v.m_sunPitch, v.m_sunRotation, sun);
    VeldraAPI::GetFogSettings(engine, v.m_fogMode, v.m_fogColor, v.m_fogDensity, v.m_fogStart, v.m_fogEnd);
    v.m_ambientIntensity = VeldraAPI::GetAmbientIntensity(engine);
    if (m_renderPipeline == EnvironmentRenderer::HighDefinition)
        return;

    // The toolkit's sky is not in charge: the engine's sky box, sun and fog are edited directly.
    m_engineSkyboxPresent =
        VeldraAPI::GetEngineHDRISkybox(engine, v.m_skyboxExposure, v.m_skyboxRotation, v.m_skyboxTint);
    if (v.m_skyboxRotation < 0.0f)
        v.m_skyboxRotation += 360.0f;
    if (m_renderPipeline != EnvironmentRenderer::HighDefinition)
    {
        Header(m_lightingAmbientHeader, area, "Ambient Settings");
        Slider(m_veldraAmbientIntensity, area, "Ambient Intensity", v.m_ambientIntensity,
               bounds.m_ambientIntensity, &PhotoMode::SetAmbientIntensity);
    }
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
    // Wind rows need a wind source (the toolkit's weather or a wind zone); this world has none.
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

// The toolkit's weather is not part of this world: these rows are built only where it is.
void PhotoMode::CreateWeatherSettingsUI() {}

void PhotoMode::SetAmbientIntensity(float value)
{
    SliderChange(
        m_veldraAmbientIntensity, m_photoModeValues->m_ambientIntensity, value,
        [&] { VeldraAPI::SetAmbientIntensity(GetEngine(), value); }, During::Synchronising);
}

void PhotoMode::ApplySunSettings(const PhotoModeValues& values)
{
    engine::Light* sun = m_mainSunLight.Get();
    VeldraAPI::SetEngineSunSettings(values.m_sunIntensity, values.m_sunColor, values.m_sunKelvinValue, sun);
    VeldraAPI::SetSunRotation(values.m_sunPitch, values.m_sunRotation, sun);
}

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
    if (SliderChange(
            m_veldraSunAngle, m_photoModeValues->m_sunRotation, value,
            [&] { VeldraAPI::SetSunRotation(m_photoModeValues->m_sunPitch, value, m_mainSunLight.Get()); }))
        m_veldraSunAngle->SetLabel(SunRotationLabel(value), 0);
}

void PhotoMode::SetVeldraSunPitch(float value)
{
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
                     const PhotoModeValues& v = *m_photoModeValues;
                     VeldraAPI::SetEngineSunSettings(v.m_sunIntensity, v.m_sunColor, v.m_sunKelvinValue,
                                                     m_mainSunLight.Get());
                 });
}

void PhotoMode::UpdateSunColor()
{
    const PhotoModeValues& v = *m_photoModeValues;
    VeldraAPI::SetEngineSunSettings(v.m_sunIntensity, v.m_sunColor, v.m_sunKelvinValue, m_mainSunLight.Get());
    if (m_veldraSunColor)
        m_veldraSunColor->SetColorPreviewImage(v.m_sunColor);
}

void PhotoMode::ShowFogRows()
{
    const bool linear = GetEngine().App().Render().fogMode == engine::FogMode::Linear;
    const bool on = m_photoModeValues->m_fogOverride;
    ShowRow(m_veldraFogMode, on);
    ShowRow(m_veldraFogColor, on);
    ShowRow(m_veldraFogStart, on && linear);
    ShowRow(m_veldraFogEnd, on && linear);
    ShowRow(m_veldraFogDensity, on && !linear);
}

void PhotoMode::UpdateFogSettings()
{
    if (m_renderPipeline != EnvironmentRenderer::HighDefinition)
    {
        const PhotoModeValues& v =
            m_photoModeValues->m_fogOverride ? *m_photoModeValues : *m_savedPhotoModeValues;
        VeldraAPI::SetFogSettings(GetEngine(), v.m_fogMode, v.m_fogColor, v.m_fogDensity, v.m_fogStart,
                                  v.m_fogEnd);
    }
    if (m_veldraFogColor)
        m_veldraFogColor->SetColorPreviewImage(m_photoModeValues->m_fogColor);
}

void PhotoMode::SetVeldraFogOverride(int value)
{
    if (DropdownChange(m_veldraFogOverride, m_photoModeValues->m_fogOverride, value,
                       [this] { UpdateFogSettings(); }))
        ShowFogRows();
}

void PhotoMode::SetVeldraFogMode(int value)
{
    if (!Accepts(m_veldraFogMode))
        return;
    if (value >= 0 && value <= 2)
        m_photoModeValues->m_fogMode = static_cast<engine::FogMode>(value + 1);
    if (!m_isUpdatingValues)
        UpdateFogSettings();
    WriteDropdown(m_veldraFogMode, value);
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

void PhotoMode::ApplySkybox(const PhotoModeValues& v)
{
    if (m_renderPipeline != EnvironmentRenderer::HighDefinition)
        VeldraAPI::SetEngineHDRISkybox(GetEngine(), v.m_skyboxExposure, v.m_skyboxRotation, v.m_skyboxTint);
}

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

void PhotoMode::UpdateSkyboxTint()
{
    ApplySkybox(*m_photoModeValues);
    if (m_veldraSkyboxTint)
        m_veldraSkyboxTint->SetColorPreviewImage(m_photoModeValues->m_skyboxTint);
}

void PhotoMode::TakePickedColor(void (PhotoMode::*apply)())
{
    // The picker moved: its colour goes into the values first, then into the world.
    if (PhotoModeColorFlow* flow = m_colorFlow.Get())
        flow->UpdateColorPicker();
    (this->*apply)();
}

void PhotoMode::OpenColorPickerFog()
{
    if (PhotoModeColorFlow* flow = m_colorFlow.Get())
        flow->OpenColorPicker(m_veldraFogColor.Get(), m_photoModeValues->m_fogColor,
                              ColorPickerReferenceMode::FogColor,
                              [this] { TakePickedColor(&PhotoMode::UpdateFogSettings); });
}

void PhotoMode::OpenColorPickerSunColor()
{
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
    SliderChange(m_veldraTime, m_photoModeValues->m_veldraTime, value, [] {});
}

void PhotoMode::SetVeldraTimeOfDayEnabled(int value)
{
    if (DropdownChange(m_veldraTimeOfDayEnabled, m_photoModeValues->m_veldraTimeOfDayEnabled, value, [] {}))
        ShowRow(m_veldraTimeScale, m_hvWeatherPresent && value != 0);
}

void PhotoMode::SetVeldraTimeScale(float value)
{
    SliderChange(m_veldraTimeScale, m_photoModeValues->m_veldraTimeScale, value, [] {});
}

void PhotoMode::SetAdditionalLinearFog(float value)
{
    SliderChange(m_veldraAdditionalLinearFog, m_photoModeValues->m_veldraAdditionalLinearFog, value, [] {});
}

void PhotoMode::SetAdditionalExponentialFog(float value)
{
    SliderChange(m_veldraAdditionalExponentialFog, m_photoModeValues->m_veldraAdditionalExponentialFog, value,
                 [] {});
}

void PhotoMode::SetWindOverride(int value)
{
    if (!DropdownChange(m_veldraWindSettingsOverride, m_photoModeValues->m_veldraWindSettingsOverride, value,
                        [] {}))
        return;
    ShowRow(m_veldraWindSpeed, value != 0);
    ShowRow(m_veldraWindDirection, value != 0);
}

void PhotoMode::SetVeldraWindDirection(float value)
{
    if (SliderChange(m_veldraWindDirection, m_photoModeValues->m_veldraWindDirection, value, [] {}))
        m_veldraWindDirection->SetLabel(WindDirectionLabel(value), 0);
}

void PhotoMode::SetVeldraWindSpeed(float value)
{
    SliderChange(m_veldraWindSpeed, m_photoModeValues->m_veldraWindSpeed, value, [] {});
}

void PhotoMode::SetVeldraWeatherEnabled(int value)
{
    m_photoModeValues->m_veldraWeatherEnabled = value != 0;
}

void PhotoMode::OnToggleRainClicked()
{
    OnSetRain(!m_photoModeValues->m_veldraWeatherRain);
}

void PhotoMode::OnToggleSnowClicked()
{
    OnSetSnow(!m_photoModeValues->m_veldraWeatherSnow);
}

void PhotoMode::OnSetRain(bool on, bool setValueOnly)
{
    (void)setValueOnly;
    m_photoModeValues->m_veldraWeatherRain = on;
}

void PhotoMode::OnSetSnow(bool on, bool setValueOnly)
{
    (void)setValueOnly;
    m_photoModeValues->m_veldraWeatherSnow = on;
}

} // namespace Veldra
