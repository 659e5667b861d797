#pragma once

#include "environment/VeldraConstants.h"
#include "platform/engine/Application.h"
#include "platform/engine/math/Color.h"

#include <string>
#include <vector>

namespace Veldra
{

/// Every value photo mode lets the player adjust, in one flat record. The controller owns the
/// live records; the settings rows read and write the fields.
class PhotoModeValues
{
public:
    bool m_isUsingVeldraLighting = false;
    int m_selectedVeldraLightingProfile = -1;
    int m_screenshotResolution = 0;
    int m_screenshotImageFormat = 2;
    bool m_loadSavedSettings = true;
    bool m_revertOnDisabled = true;
    bool m_showReticle = true;
    bool m_showRuleOfThirds = true;
    float m_lodBias = 2.0f;
    int m_vSync = 0;
    int m_targetFPS = -1;
    int m_antiAliasing = 1;
    float m_shadowDistance = 512.0f;
    int m_shadowResolution = 3;
    int m_shadowCascades = 4;
    float m_fieldOfView = 60.0f;
    float m_veldraCullinDistance = 0.0f;
    float m_cameraAperture = 19.0f;
    float m_cameraFocalLength = 50.0f;
    float m_globalVolume = 1.0f;
    float m_cameraRoll = 0.0f;
    float m_farClipPlane = 2000.0f;
    float m_veldraLoadRange = 1000.0f;
    float m_veldraImpostorRange = 2000.0f;
    bool m_veldraWeatherEnabled = false;
    bool m_veldraWeatherRain = false;
    bool m_veldraWeatherSnow = false;
    bool m_veldraWindSettingsOverride = false;
    float m_veldraWindDirection = 0.0f;
    float m_veldraWindSpeed = 0.35f;
    float m_veldraTime = 15.0f;
    bool m_veldraTimeOfDayEnabled = false;
    float m_veldraTimeScale = 1.0f;
    float m_veldraAdditionalLinearFog = 0.0f;
    float m_veldraAdditionalExponentialFog = 0.0f;
    float m_sunRotation = 0.0f;
    float m_sunPitch = 75.0f;
    bool m_fogOverride = false;
    engine::FogMode m_fogMode = engine::FogMode::Exponential;
    engine::Color m_fogColor = engine::Color::Black();
    float m_fogDensity = 0.01f;
    float m_fogStart = 100.0f;
    float m_fogEnd = 1000.0f;
    bool m_skyboxOverride = false;
    float m_skyboxRotation = 0.0f;
    float m_skyboxExposure = 1.0f;
    engine::Color m_skyboxTint = engine::Color::Black();
    float m_ambientIntensity = 1.0f;
    bool m_sunOverride = false;
    float m_sunIntensity = 1.0f;
    engine::Color m_sunColor = engine::Color::Black();
    float m_sunKelvinValue = 6500.0f;
    bool m_veldraWaterReflectionEnabled = true;
    float m_veldraWaterReflectionDistance = 0.0f;
    /// While editing, the index into the water reflection quality options; in the values captured
    /// at opening, the scene profile's own reflection quality value.
    int m_veldraWaterReflectionResolution = 2;
    float m_veldraReflectionsLODBias = 1.0f;
    engine::Color m_veldraUnderwaterFogColor = engine::Color::Black();
    float m_veldraUnderwaterFogDensity = 0.045f;
    float m_veldraUnderwaterFogDistance = 45.0f;
    float m_veldraUnderwaterVolume = 0.5f;
    float m_postFXExposure = 13.5f;
    int m_postFXExposureMode = 0;
    bool m_dofActive = true;
    bool m_autoDOFFocus = true;
    float m_dofFocusDistance = 100.0f;
    float m_dofAperture = 16.0f;
    float m_dofFocalLength = 50.0f;
    int m_dofKernelSize = 1;
    int m_dofFocusModeHD = 0;
    int m_dofFocusModeUniversal = 0;
    int m_dofQualityHD = 1;
    float m_dofNearBlurStart = 0.0f;
    float m_dofNearBlurEnd = 0.1f;
    float m_dofFarBlurStart = 200.0f;
    float m_dofFarBlurEnd = 2000.0f;
    float m_dofStartBlurUniversal = 2.0f;
    float m_dofEndBlurUniversal = 1000.0f;
    float m_dofMaxRadiusBlur = 1.0f;
    bool m_dofHighQualityUniversal = false;
    float m_terrainDetailDensity = 0.5f;
    float m_terrainDetailDistance = 150.0f;
    float m_terrainPixelError = 5.0f;
    float m_terrainBasemapDistance = 1024.0f;
    bool m_drawInstanced = true;
    bool m_overrideDensityVolume = false;
    engine::Color m_densityVolumeAlbedoColor = engine::Color::White();
    float m_densityVolumeFogDistance = 250.0f;
    int m_densityVolumeEffectType = 1;
    int m_densityVolumeTilingResolution = 3;
    float m_globalGrassDensity = 1.0f;
    float m_globalGrassDistance = 1.0f;
    float m_cameraCellDistance = 1.0f;
    int m_cameraCellSubdivision = 0;

    bool operator==(const PhotoModeValues&) const = default;

    static std::vector<std::string> GetDefaultToggleOptions();
    static std::vector<std::string> GetScreenResolutionOptions();
    static std::vector<std::string> GetScreenshotFormatOptions();
    static std::vector<std::string> GetAntiAliasingOptions();
    static std::vector<std::string> GetVsyncOptions();
    static std::vector<std::string> GetDOFModeOptions();
    static std::vector<std::string> GetDOFQualityOptions();
    static std::vector<std::string> GetWaterReflectionQualityOptions();
    static std::vector<std::string> GetShadowQualityOptions();
    static std::vector<std::string> GetShadowCascadeOptions();
    static std::vector<std::string> GetFogModeOptions();
    static std::vector<std::string> GetKernelSizeOptions();
    static std::vector<std::string> GetDensityVolumeEffectTypeOptions();
    static std::vector<std::string> GetDensityVolumeTilingResolutionOptions();

    /// Takes every value of `loadFrom` (nothing when it is missing) but the maximum blur radius, which stays
    /// this record's own.
    void Load(const PhotoModeValues* loadFrom);
    /// Writes this record into `saveTo` (nothing when it is missing): the lighting selection as the scene
    /// profile has it now (none without a scene profile), then every other value but the maximum blur radius.
    void Save(PhotoModeValues* saveTo);
    /// Every value back to its default, but the exposure follows the pipeline (13.5 on the
    /// high-definition pipeline, 0 elsewhere) and the maximum blur radius stays.
    void Reset();
};

} // namespace Veldra
