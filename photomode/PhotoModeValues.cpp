/*
 * Supplies the option texts for photo mode's choices and copies whole records of values. Three of
 * the lists depend on the pipeline active at the call, so a position in them has meaning only
 * together with that pipeline. Load, Save and Reset assign the record as a whole and then correct
 * the few fields that follow other rules, so a newly added field is carried along without a change
 * here.
 */
#include "photomode/PhotoModeValues.h"

#include "photomode/ActivePipeline.h"
#include "photomode/SceneProfileLink.h"

namespace Veldra
{

std::vector<std::string> PhotoModeValues::GetDefaultToggleOptions()
{
    // The order agrees with PhotoModeUtils::ConvertBoolToInt: false is 0, "Disabled", and true is
    // 1, "Enabled".
    return {"Disabled", "Enabled"};
}

std::vector<std::string> PhotoModeValues::GetScreenResolutionOptions()
{
    return {"Screen Size", "640 x 480",   "800 x 600",   "1280 x 720",  "1366 x 768",
            "1600 x 900",  "1920 x 1080", "2560 x 1440", "3840 x 2160", "7680 x 4320"};
}

std::vector<std::string> PhotoModeValues::GetScreenshotFormatOptions()
{
    return {"EXR", "JPG", "PNG", "TGA"};
}

std::vector<std::string> PhotoModeValues::GetAntiAliasingOptions()
{
    switch (ActivePipeline::Get())
    {
    case EnvironmentRenderer::BuiltIn:
        return {"None", "FXAA", "SMAA", "TAA"};
    case EnvironmentRenderer::Universal:
        return {"None", "FXAA", "SMAA"};
    case EnvironmentRenderer::HighDefinition:
        // TAA and SMAA stand the other way round than in the built-in list: position 2 is SMAA
        // there and TAA here.
        return {"None", "FXAA", "TAA", "SMAA"};
    case EnvironmentRenderer::Lightweight:
        break;
    }
    // Reached for the lightweight pipeline and for any value without a case; callers must cope
    // with an empty list.
    return {};
}

std::vector<std::string> PhotoModeValues::GetVsyncOptions()
{
    return {"Don't Sync", "Every V Blank", "Every Second V Blank"};
}

std::vector<std::string> PhotoModeValues::GetDOFModeOptions()
{
    if (ActivePipeline::Get() == EnvironmentRenderer::Universal)
        return {"None", "Gaussian", "Bokeh"};
    return {"None", "Physical Camera", "Manual"};
}

std::vector<std::string> PhotoModeValues::GetDOFQualityOptions()
{
    return {"Low", "Medium", "High"};
}

std::vector<std::string> PhotoModeValues::GetWaterReflectionQualityOptions()
{
    return {"Very Low", "Low", "Medium", "High", "Ultra"};
}

std::vector<std::string> PhotoModeValues::GetShadowQualityOptions()
{
    return {"Low", "Medium", "High", "Ultra"};
}

std::vector<std::string> PhotoModeValues::GetShadowCascadeOptions()
{
    if (ActivePipeline::Get() == EnvironmentRenderer::BuiltIn)
        return {"None", "Two Cascade", "Four Cascade"};
    // Position 2 means three cascades here but four in the built-in list.
    return {"One Cascade", "Two Cascade", "Three Cascade", "Four Cascade"};
}

std::vector<std::string> PhotoModeValues::GetFogModeOptions()
{
    return {"Linear", "Exponential", "Exponential Squared"};
}

std::vector<std::string> PhotoModeValues::GetKernelSizeOptions()
{
    return {"Small", "Medium", "Large", "Very Large"};
}

std::vector<std::string> PhotoModeValues::GetDensityVolumeEffectTypeOptions()
{
    return {"Very Light Haze", "Light Haze", "Moderate Haze", "High Haze", "Extreme Haze"};
}

std::vector<std::string> PhotoModeValues::GetDensityVolumeTilingResolutionOptions()
{
    return {"Very Low", "Low", "Medium", "High", "Very High", "Ultra"};
}

void PhotoModeValues::Load(const PhotoModeValues* loadFrom)
{
    if (!loadFrom)
        return;
    // Set aside first because the assignment overwrites every field: with 3 here and 8 in the
    // source, the record ends at 3.
    const float keptMaxRadiusBlur = m_dofMaxRadiusBlur;
    *this = *loadFrom;
    m_dofMaxRadiusBlur = keptMaxRadiusBlur;
}

void PhotoModeValues::Save(PhotoModeValues* saveTo)
{
    if (!saveTo)
        return;
    // The lighting selection is the scene profile's, read now; without one there is none.
    bool usingLighting = false;
    int selectedLighting = -1;
    if (const SceneLightingSelection* sceneProfile = SceneProfileLink::Current())
    {
        const int index = sceneProfile->SelectedLightingProfileIndex();
        // This record is updated as well, which is why Save is not const. Index 2 gives true and
        // 2; any negative index gives false and -1. Without a scene profile this record keeps its
        // old pair and only the target receives false and -1.
        m_isUsingVeldraLighting = index >= 0;
        m_selectedVeldraLightingProfile = index >= 0 ? index : -1;
        usingLighting = m_isUsingVeldraLighting;
        selectedLighting = m_selectedVeldraLightingProfile;
    }
    // Everything Load restores is written, so a saved profile never brings a stale value back;
    // the maximum blur radius is neither loaded nor saved.
    const float keptMaxRadiusBlur = saveTo->m_dofMaxRadiusBlur;
    *saveTo = *this;
    // Must follow the whole-record copy, which would otherwise leave this record's older selection
    // in the target.
    saveTo->m_isUsingVeldraLighting = usingLighting;
    saveTo->m_selectedVeldraLightingProfile = selectedLighting;
    saveTo->m_dofMaxRadiusBlur = keptMaxRadiusBlur;
}

void PhotoModeValues::Reset()
{
    const float keptMaxRadiusBlur = m_dofMaxRadiusBlur;
    *this = PhotoModeValues{};
    // Must come after the defaults are assigned, since they set 13.5 for every pipeline.
    m_postFXExposure = ActivePipeline::Get() == EnvironmentRenderer::HighDefinition ? 13.5f : 0.0f;
    m_dofMaxRadiusBlur = keptMaxRadiusBlur;
}

} // namespace Veldra
