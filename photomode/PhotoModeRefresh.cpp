// Re-running every row's handler with the current values, after stored values were loaded.

#include "photomode/PhotoMode.h"

namespace Veldra
{
namespace
{
// Turns a fog mode into the index of its dropdown option, which is one less than the mode's
// numeric value: a mode with value 1 gives option 0, one with value 3 gives option 2.
int FogOption(engine::FogMode mode)
{
    return static_cast<int>(mode) - 1;
}

// Rounds a slice count down to the nearest option: 4 or more gives 2, 2 or 3 gives 1, and anything
// lower, zero and negatives included, gives 0.
int CascadeOption(int count)
{
    return count >= 4 ? 2 : count >= 2 ? 1 : 0;
}
} // namespace

void PhotoMode::SetAllInputFieldsToTrue()
{
    for (const RowRef& row : CurrentRuntimeUIElements)
        PhotoModeUtils::SetIsUsingSliderValue(row.Get(), true);
}

// Each handler below stores, applies and shows its value, so this replays the loaded values as if
// every row had been changed. A panel's rows are refreshed only when the panel exists.
void PhotoMode::RefreshAllUI()
{
    SetAllInputFieldsToTrue();
    // A copy, because the handlers write into *m_photoModeValues while this runs. The cascade
    // handler, for one, passes the option and the slice count through the same field, and later
    // calls must still see what was loaded.
    const PhotoModeValues v = *m_photoModeValues;
    const PhotoModePanelTransformSettings& panels = m_panelTransformSettings;
    if (panels.m_photoMode)
    {
        SetEngineScreenshotResolution(v.m_screenshotResolution);
        SetEngineScreenshotImageFormat(v.m_screenshotImageFormat);
        SetPhotoModeLoadSettings(v.m_loadSavedSettings ? 1 : 0);
        SetPhotoModeRevertOnDisabledSettings(v.m_revertOnDisabled ? 1 : 0);
        SetPhotoModeShowReticule(v.m_showReticle ? 1 : 0);
        SetPhotoModeShowRuleOfThirds(v.m_showRuleOfThirds ? 1 : 0);
    }
    if (panels.m_engine)
    {
        SetEngineVolume(v.m_globalVolume);
        SetEngineLODBias(v.m_lodBias);
        SetEngineShadowResolution(v.m_shadowResolution);
        SetEngineVSync(v.m_vSync);
        SetEngineTargetFPS(static_cast<float>(v.m_targetFPS));
        SetEngineShadowDistance(v.m_shadowDistance);
        // On the built-in pipeline the handler expects an option and turns it back into a count,
        // so the stored count is converted first. Two slices become option 1 and return as 2;
        // passed unconverted, the 2 would be read as option 2 and become four slices.
        SetEngineShadowCascades(m_renderPipeline == EnvironmentRenderer::BuiltIn
                                    ? CascadeOption(v.m_shadowCascades)
                                    : v.m_shadowCascades);
    }
    if (panels.m_camera)
    {
        SetEngineAA(v.m_antiAliasing);
        SetEngineFieldOfView(v.m_fieldOfView);
        SetEngineCameraRoll(v.m_cameraRoll);
        SetEngineCullingDistance(v.m_veldraCullinDistance);
    }
    if (panels.m_water)
    {
        SetVeldraWaterReflectionEnabled(v.m_veldraWaterReflectionEnabled ? 1 : 0);
        SetVeldraWaterReflectionDistance(v.m_veldraWaterReflectionDistance);
        SetVeldraWaterReflectionResolution(v.m_veldraWaterReflectionResolution);
        m_isSettingValues = false;
    }
    if (panels.m_postFX && m_renderPipeline == EnvironmentRenderer::BuiltIn)
    {
        SetDOFEnabled(v.m_dofActive ? 1 : 0);
        SetDOFAutoFocusEnabled(v.m_autoDOFFocus ? 1 : 0);
        SetDOFFocusDistance(v.m_dofFocusDistance);
        SetDOFAperture(v.m_dofAperture);
        SetDOFFocalLength(v.m_dofFocalLength);
        SetDOFKernelSize(v.m_dofKernelSize);
        SetAutoExposure(v.m_postFXExposure);
    }
    if (panels.m_terrain && m_activeTerrain)
    {
        SetTerrainDrawInstanced(v.m_drawInstanced ? 1 : 0);
        SetTerrainDetailDensity(v.m_terrainDetailDensity);
        SetTerrainDetailDistance(v.m_terrainDetailDistance);
        SetTerrainHeightResolution(v.m_terrainPixelError);
        SetTerrainTextureDistance(v.m_terrainBasemapDistance);
    }
    // With weather present the fog and the sun go through the weather and clock handlers. The high
    // definition pipeline takes the other branch even when weather is present, and sets sun,
    // ambient light, sky and fog directly.
    if (panels.m_lighting && m_hvWeatherPresent && m_renderPipeline != EnvironmentRenderer::HighDefinition)
    {
        SetAdditionalLinearFog(v.m_veldraAdditionalLinearFog);
        SetAdditionalExponentialFog(v.m_veldraAdditionalExponentialFog);
        SetVeldraSunAngle(v.m_sunRotation);
        SetVeldraTime(v.m_veldraTime);
        UpdateFogSettings();
        SetVeldraTimeOfDayEnabled(v.m_veldraTimeOfDayEnabled ? 1 : 0);
        SetVeldraTimeScale(v.m_veldraTimeScale);
    }
    else if (panels.m_lighting)
    {
        if (m_mainSunLight)
        {
            SetVeldraSunAngle(v.m_sunRotation);
            SetVeldraSunPitch(v.m_sunPitch);
            SetVeldraSunIntensity(v.m_sunIntensity);
            UpdateSunColor();
            SetVeldraSunOverride(v.m_sunOverride ? 1 : 0);
        }
        SetAmbientIntensity(v.m_ambientIntensity);
        if (m_engineSkyboxPresent)
        {
            SetVeldraSkyboxRotation(v.m_skyboxRotation);
            SetVeldraSkyboxExposure(v.m_skyboxExposure);
            UpdateSkyboxTint();
            SetVeldraSkyboxOverride(v.m_skyboxOverride ? 1 : 0);
        }
        // The values hold the engine's fog mode, while this handler takes the dropdown's option,
        // hence the conversion.
        SetVeldraFogMode(FogOption(v.m_fogMode));
        SetVeldraFogStart(v.m_fogStart);
        SetVeldraFogEnd(v.m_fogEnd);
        SetVeldraFogDensity(v.m_fogDensity);
        SetVeldraFogOverride(v.m_fogOverride ? 1 : 0);
        UpdateFogSettings();
    }
    // The wind rows depend on no panel check here, so their handlers are called on every refresh.
    SetVeldraWindDirection(v.m_veldraWindDirection);
    SetVeldraWindSpeed(v.m_veldraWindSpeed);
    SetWindOverride(v.m_veldraWindSettingsOverride ? 1 : 0);
    if (m_streamingSettingsArea)
    {
        SetVeldraLoadRange(v.m_veldraLoadRange);
        SetVeldraImpostorRange(v.m_veldraImpostorRange);
    }
    if (panels.m_lighting && m_weather)
        SetVeldraWeatherEnabled(v.m_veldraWeatherEnabled ? 1 : 0);
}

} // namespace Veldra
