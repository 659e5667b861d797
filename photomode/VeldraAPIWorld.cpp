/*
 * Reads and writes what surrounds the camera: sun, sky box, ambient light, fog, depth of field,
 * exposure, camera roll, culling and terrain drawing. Apart from the terrain calls, which only
 * write, the settings have a setter and a getter that work directly on the live object, with no
 * copy held here. A missing target is a normal case: setters skip it, while getters leave their
 * outputs untouched, return false or null, or give a fallback. Roll and culling calls without a
 * camera turn to SceneLookups::MainCamera.
 */
#include "environment/VeldraSceneCullingProfile.h"
#include "environment/VeldraSceneProfile.h"
#include "environment/VeldraShaderID.h"
#include "photomode/ActivePipeline.h"
#include "photomode/AutoDepthOfField.h"
#include "photomode/PhotoFlyCamera.h"
#include "photomode/RotationAngles.h"
#include "photomode/SceneLookups.h"
#include "photomode/VeldraAPI.h"
#include "platform/engine/Engine.h"
#include "platform/engine/physics/Terrain.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/render/SkyboxMaterial.h"
#include "platform/postfx/PostProcessLayer.h"
#include "world/streaming/VeldraGlobal.h"

#include <algorithm>
#include <array>

namespace Veldra
{
namespace
{
/// The render settings' sky material when it is one of the cube-map sky shaders.
engine::SkyboxMaterial* CubeMapSky(engine::Engine& engine)
{
    engine::SkyboxMaterial* sky = engine::SkyboxMaterial::Find(engine.App().Render().skyboxMaterial);
    if (!sky)
        return nullptr;
    // Any other shader gives null as well, so the two sky box functions leave every other kind of
    // sky alone.
    const std::string& shader = sky->ShaderName();
    return shader == VeldraShaderID::m_engineSkyboxShaderHDRI ||
                   shader == VeldraShaderID::m_engineSkyboxShaderHDRIDefault
               ? sky
               : nullptr;
}

VeldraSceneProfile* SceneProfileOf()
{
    const VeldraGlobal* global = VeldraGlobal::Instance();
    return global ? global->m_sceneProfile.get() : nullptr;
}

// Visits active terrains only; one that is switched off, itself or through a parent, keeps its old
// draw settings.
template <class Apply> void OnEveryTerrain(engine::Engine& engine, Apply&& apply)
{
    for (engine::Terrain* terrain : engine.Live<engine::Terrain>())
        if (terrain->Object().ActiveInHierarchy())
            apply(terrain->Draw());
}
} // namespace

void VeldraAPI::SetSunRotation(float pitch, float rotation, engine::Light* sun)
{
    if (sun)
        sun->Node().SetLocalRotation(engine::Quaternion::Euler(pitch, rotation, 0.0f));
}

void VeldraAPI::GetSunRotation(float& pitch, float& rotation, const engine::Light* sun)
{
    // The outputs keep what the caller put in them, which CaptureWorldSettings depends on when
    // there is no sun.
    if (!sun)
        return;
    // The local rotation is read because SetSunRotation writes the local one; under a turned
    // parent the world rotation would not match.
    const engine::Vector3 angles = RotationAngles(sun->Node().LocalRotation());
    pitch = angles.x;
    rotation = angles.y;
}

void VeldraAPI::SetEngineSunSettings(float intensity, engine::Color color, float kelvin, engine::Light* sun)
{
    if (!sun)
        return;
    sun->SetIntensity(intensity);
    sun->SetColor(color);
    sun->SetColorTemperature(kelvin);
}

void VeldraAPI::GetEngineSunSettings(float& intensity, engine::Color& color, float& kelvin,
                                     const engine::Light* sun)
{
    if (!sun)
        return;
    intensity = sun->Intensity();
    color = sun->GetColor();
    kelvin = sun->ColorTemperature();
}

void VeldraAPI::SetEngineHDRISkybox(engine::Engine& engine, float exposure, float rotation,
                                    engine::Color tint)
{
    if (engine::SkyboxMaterial* sky = CubeMapSky(engine))
    {
        sky->SetExposure(exposure);
        sky->SetRotation(rotation);
        sky->SetTint(tint);
    }
}

bool VeldraAPI::GetEngineHDRISkybox(engine::Engine& engine, float& exposure, float& rotation,
                                    engine::Color& tint)
{
    const engine::SkyboxMaterial* sky = CubeMapSky(engine);
    if (!sky)
        return false;
    exposure = sky->Exposure();
    rotation = sky->Rotation();
    tint = sky->Tint();
    return true;
}

void VeldraAPI::SetAmbientIntensity(engine::Engine& engine, float value)
{
    if (ActivePipeline::Get() != EnvironmentRenderer::HighDefinition)
        engine.App().Render().ambientIntensity = value;
}

float VeldraAPI::GetAmbientIntensity(engine::Engine& engine)
{
    // SetAmbientIntensity does nothing on this pipeline, so the answer is a neutral 1 instead of a
    // value that has no part in it.
    return ActivePipeline::Get() == EnvironmentRenderer::HighDefinition
               ? 1.0f
               : engine.App().Render().ambientIntensity;
}

void VeldraAPI::SetFogSettings(engine::Engine& engine, engine::FogMode mode, engine::Color color,
                               float density, float start, float end)
{
    // The on/off flag, render.fog, is not among these values, so a new mode or distance does not
    // switch the fog on.
    engine::RenderSettings& render = engine.App().Render();
    render.fogMode = mode;
    render.fogColor = color;
    render.fogDensity = density;
    render.fogStartDistance = start;
    render.fogEndDistance = end;
}

void VeldraAPI::GetFogSettings(engine::Engine& engine, engine::FogMode& mode, engine::Color& color,
                               float& density, float& start, float& end)
{
    const engine::RenderSettings& render = engine.App().Render();
    mode = render.fogMode;
    color = render.fogColor;
    density = render.fogDensity;
    start = render.fogStartDistance;
    end = render.fogEndDistance;
}

void VeldraAPI::SetDepthOfFieldSettings(engine::PostProcessLayer* layer, const PhotoModeValues& values)
{
    if (!layer)
        return;
    engine::DepthOfFieldSettings& dof = layer->DepthOfField();
    dof.active = values.m_dofActive;
    dof.focusDistance = values.m_dofFocusDistance;
    dof.aperture = values.m_dofAperture;
    dof.focalLength = values.m_dofFocalLength;
    // The clamp keeps the cast within the kernel sizes 0..3: 7 becomes 3 and -1 becomes 0.
    dof.kernelSize = static_cast<engine::KernelSize>(std::clamp(values.m_dofKernelSize, 0, 3));
}

const engine::DepthOfFieldSettings* VeldraAPI::GetDepthOfFieldSettings(const engine::PostProcessLayer* layer)
{
    // Points at the layer's own settings rather than a copy, so later changes show through it and
    // it must not be used after the layer is gone.
    return layer ? &layer->DepthOfField() : nullptr;
}

void VeldraAPI::SetAutoFocusDepthOfField(engine::Engine& engine, bool enabled)
{
    engine::Camera* camera = SceneLookups::MainCamera(engine);
    if (!camera)
        return;
    // Having the component is what "on" means, and GetAutoFocusDepthOfField tests just that.
    // Looking for it first keeps a second enable from adding another one. Removal is immediate, so
    // the getter answers false straight afterwards.
    AutoDepthOfField* focus = camera->Object().GetComponent<AutoDepthOfField>();
    if (enabled && !focus)
        camera->Object().AddComponent<AutoDepthOfField>();
    else if (!enabled && focus)
        engine.DestroyImmediate(focus);
}

bool VeldraAPI::GetAutoFocusDepthOfField(engine::Engine& engine)
{
    const engine::Camera* camera = SceneLookups::MainCamera(engine);
    return camera && camera->Object().GetComponent<AutoDepthOfField>() != nullptr;
}

void VeldraAPI::SetPostFXExposure(engine::PostProcessLayer* layer, float value)
{
    if (!layer)
        return;
    // Stored even when the pass ends up off, so GetPostFXExposure returns what was set. With
    // automatic exposure on, the pass runs at 1 too.
    layer->Exposure().exposure = value;
    // A multiplier of 1 changes nothing, so the pass runs only when the exposure does something.
    layer->Exposure().enabled = value != 1.0f || layer->Exposure().automatic;
}

bool VeldraAPI::GetPostFXExposure(const engine::PostProcessLayer* layer, float& value)
{
    if (!layer)
        return false;
    value = layer->Exposure().exposure;
    return true;
}

float VeldraAPI::GetCameraRoll(engine::Engine& engine, const engine::Camera* camera)
{
    if (!camera)
        camera = SceneLookups::MainCamera(engine);
    if (!camera)
        return 0.0f;
    // A PhotoFlyCamera has a roll of its own, so that is asked before the node's rotation;
    // SetCameraRoll makes the same choice, which keeps the two in step.
    if (const auto* fly = camera->Object().GetComponent<PhotoFlyCamera>())
        return fly->Roll();
    return SignedAngle(RotationAngles(camera->Node().Rotation()).z);
}

void VeldraAPI::SetCameraRoll(engine::Engine& engine, float value, engine::Camera* camera)
{
    if (!camera)
        camera = SceneLookups::MainCamera(engine);
    if (!camera)
        return;
    if (auto* fly = camera->Object().GetComponent<PhotoFlyCamera>())
    {
        fly->SetRoll(value);
        return;
    }
    // Pitch and yaw are read back and used again, so that only the roll changes.
    const engine::Vector3 angles = RotationAngles(camera->Node().Rotation());
    camera->Node().SetRotation(engine::Quaternion::Euler(angles.x, angles.y, value));
}

void VeldraAPI::SetCullingSettings(engine::Engine& engine, float distance, float farClip,
                                   engine::Camera* camera)
{
    // The profile and the camera are handled independently: without a culling profile the far
    // plane is still set.
    if (VeldraSceneProfile* profile = SceneProfileOf(); profile && profile->m_cullingProfile)
        profile->m_cullingProfile->m_additionalCullingDistance = distance;
    if (!camera)
        camera = SceneLookups::MainCamera(engine);
    // The far plane stays at least 0.1 beyond the near one: near 0.3 with farClip 0.2 gives 0.4.
    if (camera)
        camera->SetFarClipPlane(std::max(farClip, camera->NearClipPlane() + 0.1f));
}

void VeldraAPI::SetTerrainDrawInstanced(engine::Engine& engine, bool on)
{
    OnEveryTerrain(engine, [on](engine::TerrainDrawSettings& draw) { draw.drawInstanced = on; });
}

void VeldraAPI::SetTerrainDetails(engine::Engine& engine, float density, float distance)
{
    OnEveryTerrain(engine,
                   [=](engine::TerrainDrawSettings& draw)
                   {
                       draw.detailObjectDensity = density;
                       draw.detailObjectDistance = distance;
                   });
}

void VeldraAPI::SetTerrainPixelErrorAndBaseMapTexture(engine::Engine& engine, float pixelError,
                                                      float basemapDistance)
{
    OnEveryTerrain(engine,
                   [=](engine::TerrainDrawSettings& draw)
                   {
                       // A pixel error of 0 becomes 1, and 500 becomes 200.
                       draw.heightmapPixelError = std::clamp(pixelError, 1.0f, 200.0f);
                       draw.basemapDistance = basemapDistance;
                   });
}

bool VeldraAPI::GetCullingSettings(float& distance)
{
    const VeldraSceneProfile* profile = SceneProfileOf();
    if (!profile || !profile->m_cullingProfile)
        return false;
    distance = profile->m_cullingProfile->m_additionalCullingDistance;
    return true;
}

int VeldraAPI::WaterReflectionSize(int index)
{
    // Each step doubles the size: index 0 is 128, 3 is 1024 and 5 is 4096. An index out of range
    // gives 0, which is no size in the table, so SetWaterResolutionQuality can test for it. The
    // count of 6 is also the loop bound in GetWaterResolutionQuality; a new size means changing
    // both.
    constexpr std::array<int, 6> kSizes{128, 256, 512, 1024, 2048, 4096};
    return index >= 0 && index < 6 ? kSizes[static_cast<std::size_t>(index)] : 0;
}

} // namespace Veldra
