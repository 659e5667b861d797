// What photo mode captures of the world when it opens and puts back when it closes. Both sides
// are written next to each other so that every value closing restores is one opening read.

#include "photomode/PhotoMode.h"
#include "photomode/SceneLookups.h"
#include "photomode/SceneProfileLink.h"
#include "photomode/VeldraAPI.h"
#include "platform/engine/Engine.h"
#include "platform/engine/physics/Terrain.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Light.h"
#include "platform/postfx/PostProcessLayer.h"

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
    CaptureWorld(*m_savedPhotoModeValues);
}

void PhotoMode::CaptureWorld(PhotoModeValues& v)
{
    engine::Engine& engine = GetEngine();
    engine::Application& app = engine.App();
    engine::Light* sun = m_mainSunLight.Get();
    if (m_renderPipeline != EnvironmentRenderer::HighDefinition)
    {
        VeldraAPI::GetSunRotation(v.m_sunPitch, v.m_sunRotation, sun);
        VeldraAPI::GetEngineHDRISkybox(engine, v.m_skyboxExposure, v.m_skyboxRotation, v.m_skyboxTint);
        VeldraAPI::GetFogSettings(engine, v.m_fogMode, v.m_fogColor, v.m_fogDensity, v.m_fogStart,
                                  v.m_fogEnd);
        const engine::QualitySettings& quality = app.Quality();
        v.m_shadowDistance = quality.shadowDistance;
        v.m_shadowResolution = static_cast<int>(quality.shadowResolution);
        v.m_shadowCascades = quality.shadowCascades;
        v.m_lodBias = quality.lodBias;
        v.m_ambientIntensity = VeldraAPI::GetAmbientIntensity(engine);
    }
    if (const engine::Terrain* terrain = m_activeTerrain.Get())
    {
        const engine::TerrainDrawSettings& draw = terrain->Draw();
        v.m_drawInstanced = draw.drawInstanced;
        v.m_terrainDetailDensity = draw.detailObjectDensity;
        v.m_terrainDetailDistance = draw.detailObjectDistance;
        v.m_terrainPixelError = draw.heightmapPixelError;
        v.m_terrainBasemapDistance = draw.basemapDistance;
    }
    v.m_globalVolume = app.Audio().masterVolume;
    VeldraAPI::GetEngineSunSettings(v.m_sunIntensity, v.m_sunColor, v.m_sunKelvinValue, sun);
    if (const engine::Camera* camera = m_targetCamera.Get())
    {
        v.m_fieldOfView = camera->FieldOfView();
        v.m_farClipPlane = camera->FarClipPlane();
        v.m_cameraRoll = VeldraAPI::GetCameraRoll(engine, camera);
    }
    v.m_veldraCullinDistance = 0.0f;
    v.m_vSync = app.Quality().vSyncCount;
    v.m_targetFPS = app.TargetFrameRate();
    if (m_renderPipeline == EnvironmentRenderer::BuiltIn)
    {
        if (const engine::DepthOfFieldSettings* dof =
                VeldraAPI::GetDepthOfFieldSettings(m_postProcessingLayer.Get()))
        {
            v.m_dofActive = dof->active;
            v.m_dofAperture = dof->aperture;
            v.m_dofFocalLength = dof->focalLength;
            v.m_dofFocusDistance = dof->focusDistance;
            v.m_dofKernelSize = static_cast<int>(dof->kernelSize);
        }
        VeldraAPI::GetPostFXExposure(m_postProcessingLayer.Get(), v.m_postFXExposure);
    }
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
    if (engine::Camera* camera = m_targetCamera.Get())
        VeldraAPI::SetCullingSettings(engine, v.m_farClipPlane, camera);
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
    app.Quality().vSyncCount = v.m_vSync;
    app.SetTargetFrameRate(v.m_targetFPS);
    engine::Light* sun = m_mainSunLight.Get();
    VeldraAPI::SetSunRotation(v.m_sunPitch, v.m_sunRotation, sun);
    VeldraAPI::SetEngineSunSettings(v.m_sunIntensity, v.m_sunColor, v.m_sunKelvinValue, sun);
}

} // namespace Veldra
