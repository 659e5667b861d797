/*
 * Walks a PhotoModeValues record and hands the caller's visitor a text name and a reference for
 * each field. One template serves both reading and writing: a mutable record yields references the
 * visitor can assign through, a const one read-only references. The visitor must accept bool, int,
 * float, engine::FogMode and engine::Color, since every call is compiled whatever the record
 * holds. Its return value is ignored, so only an exception ends the walk early. Fields are reached
 * directly, not through PhotoModeValues::Load or Save, so the exceptions those two make do not
 * apply here.
 */
#pragma once

#include "photomode/PhotoModeValues.h"

#include <type_traits>

namespace Veldra
{

/// Calls `visit(name, field)` for every field of a values record, in declared order; the profile
/// file stores each under its name. Works on a const record too.
template <class Values, class Visitor>
requires std::is_same_v<std::remove_const_t<Values>, PhotoModeValues>
void ForEachPhotoModeValue(Values& values, Visitor&& visit)
{
    // This flag and the index after it form a pair: PhotoModeValues::Save writes true with an
    // index of 0 or more, and false with -1. A visitor that assigns fields one at a time leaves
    // the pair inconsistent until the next call has run.
    visit("m_isUsingVeldraLighting", values.m_isUsingVeldraLighting);
    visit("m_selectedVeldraLightingProfile", values.m_selectedVeldraLightingProfile);
    visit("m_screenshotResolution", values.m_screenshotResolution);
    visit("m_screenshotImageFormat", values.m_screenshotImageFormat);
    visit("m_loadSavedSettings", values.m_loadSavedSettings);
    visit("m_revertOnDisabled", values.m_revertOnDisabled);
    visit("m_showReticle", values.m_showReticle);
    visit("m_showRuleOfThirds", values.m_showRuleOfThirds);
    visit("m_lodBias", values.m_lodBias);
    visit("m_vSync", values.m_vSync);
    // The default is -1, so a visitor that stores integers has to keep the sign.
    visit("m_targetFPS", values.m_targetFPS);
    visit("m_antiAliasing", values.m_antiAliasing);
    visit("m_shadowDistance", values.m_shadowDistance);
    visit("m_shadowResolution", values.m_shadowResolution);
    visit("m_shadowCascades", values.m_shadowCascades);
    visit("m_fieldOfView", values.m_fieldOfView);
    // The text repeats the member's spelling exactly. Changing the text alone changes the name
    // under which the profile file keeps the value, so entries written earlier would no longer
    // match.
    visit("m_veldraCullinDistance", values.m_veldraCullinDistance);
    visit("m_cameraAperture", values.m_cameraAperture);
    visit("m_cameraFocalLength", values.m_cameraFocalLength);
    visit("m_globalVolume", values.m_globalVolume);
    visit("m_cameraRoll", values.m_cameraRoll);
    visit("m_farClipPlane", values.m_farClipPlane);
    visit("m_veldraLoadRange", values.m_veldraLoadRange);
    visit("m_veldraImpostorRange", values.m_veldraImpostorRange);
    visit("m_veldraWeatherEnabled", values.m_veldraWeatherEnabled);
    visit("m_veldraWeatherRain", values.m_veldraWeatherRain);
    visit("m_veldraWeatherSnow", values.m_veldraWeatherSnow);
    visit("m_veldraWindSettingsOverride", values.m_veldraWindSettingsOverride);
    visit("m_veldraWindDirection", values.m_veldraWindDirection);
    visit("m_veldraWindSpeed", values.m_veldraWindSpeed);
    visit("m_veldraTime", values.m_veldraTime);
    visit("m_veldraTimeOfDayEnabled", values.m_veldraTimeOfDayEnabled);
    visit("m_veldraTimeScale", values.m_veldraTimeScale);
    visit("m_veldraAdditionalLinearFog", values.m_veldraAdditionalLinearFog);
    visit("m_veldraAdditionalExponentialFog", values.m_veldraAdditionalExponentialFog);
    visit("m_sunRotation", values.m_sunRotation);
    visit("m_sunPitch", values.m_sunPitch);
    visit("m_fogOverride", values.m_fogOverride);
    // An engine::FogMode, not an int: a visitor taking int& cannot bind to it and needs its own
    // overload or a generic branch.
    visit("m_fogMode", values.m_fogMode);
    // Colours are passed as one engine::Color, so splitting them into channels is up to the
    // visitor.
    visit("m_fogColor", values.m_fogColor);
    visit("m_fogDensity", values.m_fogDensity);
    visit("m_fogStart", values.m_fogStart);
    visit("m_fogEnd", values.m_fogEnd);
    visit("m_skyboxOverride", values.m_skyboxOverride);
    visit("m_skyboxRotation", values.m_skyboxRotation);
    visit("m_skyboxExposure", values.m_skyboxExposure);
    visit("m_skyboxTint", values.m_skyboxTint);
    visit("m_ambientIntensity", values.m_ambientIntensity);
    visit("m_sunOverride", values.m_sunOverride);
    visit("m_sunIntensity", values.m_sunIntensity);
    visit("m_sunColor", values.m_sunColor);
    visit("m_sunKelvinValue", values.m_sunKelvinValue);
    visit("m_veldraWaterReflectionEnabled", values.m_veldraWaterReflectionEnabled);
    visit("m_veldraWaterReflectionDistance", values.m_veldraWaterReflectionDistance);
    // The number alone does not tell which of its two meanings it has: an option index while
    // editing, where 2 is "Medium", or the scene profile's own value in the record captured at
    // opening.
    visit("m_veldraWaterReflectionResolution", values.m_veldraWaterReflectionResolution);
    visit("m_veldraReflectionsLODBias", values.m_veldraReflectionsLODBias);
    visit("m_veldraUnderwaterFogColor", values.m_veldraUnderwaterFogColor);
    visit("m_veldraUnderwaterFogDensity", values.m_veldraUnderwaterFogDensity);
    visit("m_veldraUnderwaterFogDistance", values.m_veldraUnderwaterFogDistance);
    visit("m_veldraUnderwaterVolume", values.m_veldraUnderwaterVolume);
    // A freshly constructed record shows 13.5 here on any pipeline, while one that went through
    // Reset shows 0 unless the high-definition pipeline is active.
    visit("m_postFXExposure", values.m_postFXExposure);
    visit("m_postFXExposureMode", values.m_postFXExposureMode);
    visit("m_dofActive", values.m_dofActive);
    visit("m_autoDOFFocus", values.m_autoDOFFocus);
    visit("m_dofFocusDistance", values.m_dofFocusDistance);
    visit("m_dofAperture", values.m_dofAperture);
    visit("m_dofFocalLength", values.m_dofFocalLength);
    visit("m_dofKernelSize", values.m_dofKernelSize);
    // Both focus modes are visited whichever pipeline is active, so the set of names does not vary
    // with the pipeline.
    visit("m_dofFocusModeHD", values.m_dofFocusModeHD);
    visit("m_dofFocusModeUniversal", values.m_dofFocusModeUniversal);
    visit("m_dofQualityHD", values.m_dofQualityHD);
    visit("m_dofNearBlurStart", values.m_dofNearBlurStart);
    visit("m_dofNearBlurEnd", values.m_dofNearBlurEnd);
    visit("m_dofFarBlurStart", values.m_dofFarBlurStart);
    visit("m_dofFarBlurEnd", values.m_dofFarBlurEnd);
    visit("m_dofStartBlurUniversal", values.m_dofStartBlurUniversal);
    visit("m_dofEndBlurUniversal", values.m_dofEndBlurUniversal);
    // Visited like the rest, although Load and Save leave it out. A visitor can therefore fill it
    // in one record, yet a later Load from that record still keeps the receiver's own radius.
    visit("m_dofMaxRadiusBlur", values.m_dofMaxRadiusBlur);
    visit("m_dofHighQualityUniversal", values.m_dofHighQualityUniversal);
    visit("m_terrainDetailDensity", values.m_terrainDetailDensity);
    visit("m_terrainDetailDistance", values.m_terrainDetailDistance);
    visit("m_terrainPixelError", values.m_terrainPixelError);
    visit("m_terrainBasemapDistance", values.m_terrainBasemapDistance);
    visit("m_drawInstanced", values.m_drawInstanced);
    visit("m_overrideDensityVolume", values.m_overrideDensityVolume);
    visit("m_densityVolumeAlbedoColor", values.m_densityVolumeAlbedoColor);
    visit("m_densityVolumeFogDistance", values.m_densityVolumeFogDistance);
    visit("m_densityVolumeEffectType", values.m_densityVolumeEffectType);
    visit("m_densityVolumeTilingResolution", values.m_densityVolumeTilingResolution);
    visit("m_globalGrassDensity", values.m_globalGrassDensity);
    visit("m_globalGrassDistance", values.m_globalGrassDistance);
    visit("m_cameraCellDistance", values.m_cameraCellDistance);
    // A field added to the record needs its own call in this list, at its declared position.
    // Nothing enforces this when compiling: the copies and the defaulted comparison would pick the
    // field up, while visitors would silently miss it.
    visit("m_cameraCellSubdivision", values.m_cameraCellSubdivision);
}

} // namespace Veldra
