/*
 * Fills a PhotoModeValues from the current state of the engine, the scene and the toolkit.
 * CaptureWorldSettings is the full pass and calls the terrain and environment captures on its way.
 * The pipeline decides which groups are read: high definition skips sun angles, sky, fog, shadows,
 * level of detail and ambient light, and only the built-in one reads depth of field and exposure.
 * Skipped groups leave their fields alone, so the caller should pass in values that already make
 * sense.
 */
#include "photomode/WorldSettingsCapture.h"

#include "environment/HalvornGlobalWeather.h"
#include "environment/VeldraSceneProfile.h"
#include "photomode/VeldraAPI.h"
#include "platform/engine/Engine.h"
#include "platform/engine/physics/Terrain.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Light.h"
#include "platform/postfx/PostProcessLayer.h"
#include "world/streaming/VeldraGlobal.h"

namespace Veldra
{

void CaptureTerrainDrawSettings(const engine::Terrain& terrain, PhotoModeValues& v)
{
    const engine::TerrainDrawSettings& draw = terrain.Draw();
    v.m_drawInstanced = draw.drawInstanced;
    v.m_terrainDetailDensity = draw.detailObjectDensity;
    v.m_terrainDetailDistance = draw.detailObjectDistance;
    v.m_terrainPixelError = draw.heightmapPixelError;
    v.m_terrainBasemapDistance = draw.basemapDistance;
}

void CaptureEnvironmentSettings(PhotoModeValues& v)
{
    // Wind is overwritten even when there is no weather object: the getter then supplies 0.35 and
    // 0.
    VeldraAPI::GetVeldraWindSettings(v.m_veldraWindSpeed, v.m_veldraWindDirection);
    if (const HalvornGlobalWeather* weather = HalvornGlobalWeather::Instance())
    {
        // The source flag says "disabled", so it is inverted for the stored "enabled".
        v.m_veldraWeatherEnabled = !weather->IsWeatherFXDisabled();
        v.m_veldraWeatherRain = weather->IsRaining();
        v.m_veldraWeatherSnow = weather->IsSnowing();
        v.m_veldraAdditionalLinearFog = weather->AdditionalFogDistance();
        v.m_veldraAdditionalExponentialFog = weather->AdditionalFogDensity();
    }
    VeldraAPI::GetCullingSettings(v.m_veldraCullinDistance);
    const VeldraGlobal* global = VeldraGlobal::Instance();
    if (const VeldraSceneProfile* profile = global ? global->m_sceneProfile.get() : nullptr)
    {
        v.m_veldraTimeOfDayEnabled = profile->m_enableTimeOfDay;
        v.m_veldraTime = profile->m_timeOfDayHour;
        v.m_veldraWaterReflectionEnabled = profile->m_waterReflections.m_enableReflections;
        // Holds the quality index, not the size: 1024 in the profile is stored as 3. On the high
        // definition pipeline it is 0.
        v.m_veldraWaterReflectionResolution = VeldraAPI::GetWaterResolutionQuality();
    }
}

void CaptureWorldSettings(engine::Engine& engine, const WorldTargets& targets, PhotoModeValues& v)
{
    engine::Application& app = engine.App();
    const engine::Light* sun = targets.sun;
    if (targets.pipeline != EnvironmentRenderer::HighDefinition)
    {
        // The sun may be null here and in GetEngineSunSettings below; both getters then return
        // without touching the fields.
        VeldraAPI::GetSunRotation(v.m_sunPitch, v.m_sunRotation, sun);
        // The result can be ignored, since a false leaves all three sky fields as they were.
        VeldraAPI::GetEngineHDRISkybox(engine, v.m_skyboxExposure, v.m_skyboxRotation, v.m_skyboxTint);
        VeldraAPI::GetFogSettings(engine, v.m_fogMode, v.m_fogColor, v.m_fogDensity, v.m_fogStart,
                                  v.m_fogEnd);
        const engine::QualitySettings& quality = app.Quality();
        v.m_shadowDistance = quality.shadowDistance;
        // Kept as the enum's number, so Medium is stored as 1.
        v.m_shadowResolution = static_cast<int>(quality.shadowResolution);
        v.m_shadowCascades = quality.shadowCascades;
        v.m_lodBias = quality.lodBias;
        v.m_ambientIntensity = VeldraAPI::GetAmbientIntensity(engine);
    }
    if (const engine::Terrain* terrain = targets.terrain)
        CaptureTerrainDrawSettings(*terrain, v);
    CaptureEnvironmentSettings(v);
    v.m_globalVolume = app.Audio().masterVolume;
    VeldraAPI::GetEngineSunSettings(v.m_sunIntensity, v.m_sunColor, v.m_sunKelvinValue, sun);
    if (const engine::Camera* camera = targets.camera)
    {
        v.m_fieldOfView = camera->FieldOfView();
        v.m_farClipPlane = camera->FarClipPlane();
        // The camera is known to exist here, so the roll comes from this one and never from the
        // main camera fallback.
        v.m_cameraRoll = VeldraAPI::GetCameraRoll(engine, camera);
    }
    v.m_veldraCullinDistance = 0.0f;
    v.m_vSync = app.Quality().vSyncCount;
    v.m_targetFPS = app.TargetFrameRate();
    if (targets.pipeline == EnvironmentRenderer::BuiltIn)
    {
        // Without a layer this is null and the block is skipped; the exposure getter below
        // likewise leaves its field alone.
        if (const engine::DepthOfFieldSettings* dof = VeldraAPI::GetDepthOfFieldSettings(targets.layer))
        {
            v.m_dofActive = dof->active;
            v.m_dofAperture = dof->aperture;
            v.m_dofFocalLength = dof->focalLength;
            v.m_dofFocusDistance = dof->focusDistance;
            v.m_dofKernelSize = static_cast<int>(dof->kernelSize);
        }
        VeldraAPI::GetPostFXExposure(targets.layer, v.m_postFXExposure);
    }
}

} // namespace Veldra
