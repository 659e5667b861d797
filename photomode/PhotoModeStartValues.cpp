// What photo mode captures of the world when it opens and puts back when it closes. Both sides
// are written next to each other so that every value closing restores is one opening read.

#include "environment/HalvornGlobalWeather.h"
#include "environment/VeldraSceneCullingProfile.h"
#include "environment/VeldraSceneProfile.h"
#include "photomode/PhotoMode.h"
#include "photomode/SceneLookups.h"
#include "photomode/SceneProfileLink.h"
#include "photomode/VeldraAPI.h"
#include "photomode/WorldSettingsCapture.h"
#include "platform/engine/Engine.h"
#include "platform/engine/physics/Terrain.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Light.h"
#include "platform/postfx/PostProcessLayer.h"
#include "world/streaming/VeldraGlobal.h"

#include <algorithm>

namespace Veldra
{

void PhotoMode::SaveStartValues()
{
    // Captured from the world whether or not the toolkit's global object exists, so that the
    // override rows start from the scene's own values and closing puts those back.
    if (const SceneLightingSelection* profile = SceneProfileLink::Current())
        m_savedLightingProfileIndex = profile->SelectedLightingProfileIndex();
    *m_photoModeValues = PhotoModeValues();
    m_mainSunLight = SceneLookups::MainSunLight(GetEngine());
    if (const engine::Light* sun = m_mainSunLight.Get())
        m_sunTurnAtOpening = sun->Node().LocalRotation();
    CaptureWorld(*m_savedPhotoModeValues);
    m_environmentAtOpening = {};
    if (const HalvornGlobalWeather* weather = HalvornGlobalWeather::Instance())
        m_environmentAtOpening.weather = weather->SaveState();
    if (const VeldraSceneProfile* profile = SceneProfile())
    {
        m_environmentAtOpening.reflectionDistance = profile->m_waterReflections.m_reflectionDistance;
        m_environmentAtOpening.reflectionResolution = profile->m_waterReflections.m_reflectionResolution;
    }
    m_probesAtOpening.Capture(GetEngine());
}

VeldraSceneProfile* PhotoMode::SceneProfile()
{
    const VeldraGlobal* global = VeldraGlobal::Instance();
    return global ? global->m_sceneProfile.get() : nullptr;
}

void PhotoMode::CaptureWorld(PhotoModeValues& into)
{
    CaptureWorldSettings(GetEngine(),
                         {m_targetCamera.Get(), m_mainSunLight.Get(), m_activeTerrain.Get(),
                          m_postProcessingLayer.Get(), m_renderPipeline},
                         into);
}

void PhotoMode::RevertPostProcessing()
{
    if (m_renderPipeline != EnvironmentRenderer::BuiltIn)
        return;
    engine::PostProcessLayer* layer = m_postProcessingLayer.Get();
    if (VeldraAPI::GetDepthOfFieldSettings(layer))
        VeldraAPI::SetDepthOfFieldSettings(layer, *m_savedPhotoModeValues);
    VeldraAPI::SetPostFXExposure(layer, m_savedPhotoModeValues->m_postFXExposure);
}

void PhotoMode::RestoreWorld(const PhotoModeValues& v)
{
    engine::Engine& engine = GetEngine();
    engine::Application& app = engine.App();
    if (m_renderPipeline != EnvironmentRenderer::HighDefinition)
    {
        RestoreWeather();
        VeldraAPI::SetTimeOfDaySettings(v.m_veldraTimeOfDayEnabled, v.m_veldraTime);
        // After the weather: the engine's fog as it was, whoever wrote it then.
        VeldraAPI::SetEngineHDRISkybox(engine, v.m_skyboxExposure, v.m_skyboxRotation, v.m_skyboxTint);
        VeldraAPI::SetFogSettings(engine, v.m_fogMode, v.m_fogColor, v.m_fogDensity, v.m_fogStart,
                                  v.m_fogEnd);
        engine::QualitySettings& quality = app.Quality();
        quality.shadowDistance = v.m_shadowDistance;
        quality.shadowResolution =
            static_cast<engine::ShadowResolution>(std::clamp(v.m_shadowResolution, 0, 3));
        quality.shadowCascades = v.m_shadowCascades;
        quality.lodBias = v.m_lodBias;
        VeldraAPI::SetAmbientIntensity(engine, v.m_ambientIntensity);
    }
    app.Audio().masterVolume = v.m_globalVolume;
    RevertPostProcessing();
    // The culling profile gets back the distance it had, not 0.
    if (engine::Camera* camera = m_targetCamera.Get())
        VeldraAPI::SetCullingSettings(engine, v.m_veldraCullinDistance, v.m_farClipPlane, camera);
    else if (VeldraSceneProfile* profile = SceneProfile(); profile && profile->m_cullingProfile)
        profile->m_cullingProfile->m_additionalCullingDistance = v.m_veldraCullinDistance;
    if (m_activeTerrain)
    {
        VeldraAPI::SetTerrainDrawInstanced(engine, v.m_drawInstanced);
        VeldraAPI::SetTerrainDetails(engine, v.m_terrainDetailDensity, v.m_terrainDetailDistance);
        VeldraAPI::SetTerrainPixelErrorAndBaseMapTexture(engine, v.m_terrainPixelError,
                                                         v.m_terrainBasemapDistance);
    }
    if (engine::Camera* camera = m_targetCamera.Get())
    {
        camera->SetFieldOfView(v.m_fieldOfView);
        VeldraAPI::SetCameraRoll(engine, v.m_cameraRoll, camera);
    }
    if (SceneProfile())
    {
        VeldraAPI::SetWaterReflections(v.m_veldraWaterReflectionEnabled);
        VeldraAPI::SetWaterReflectionExtraDistance(m_environmentAtOpening.reflectionDistance, 0.0f);
        SceneProfile()->m_waterReflections.m_reflectionResolution =
            m_environmentAtOpening.reflectionResolution;
    }
    if (&v == m_savedPhotoModeValues.get())
        m_probesAtOpening.Restore();
    app.Quality().vSyncCount = v.m_vSync;
    app.SetTargetFrameRate(v.m_targetFPS);
    engine::Light* sun = m_mainSunLight.Get();
    if (sun && m_sunTurnAtOpening && &v == m_savedPhotoModeValues.get())
        sun->Node().SetLocalRotation(*m_sunTurnAtOpening);
    else
        VeldraAPI::SetSunRotation(v.m_sunPitch, v.m_sunRotation, sun);
    VeldraAPI::SetEngineSunSettings(v.m_sunIntensity, v.m_sunColor, v.m_sunKelvinValue, sun);
}

void PhotoMode::RestoreWeather()
{
    // The whole weather as opening found it: a shower photo mode stopped, or one that began while
    // it was open, would otherwise still be fading when the game runs again.
    if (HalvornGlobalWeather* weather = HalvornGlobalWeather::Instance();
        weather && m_environmentAtOpening.weather)
        weather->RestoreState(*m_environmentAtOpening.weather);
}

} // namespace Veldra
