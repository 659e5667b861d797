/*
 * Hands per-layer view distances from a culling profile to the camera on the same object, and
 * per-layer shadow distances to the sun and moon. Enabling runs Initialize, which makes a profile
 * if none is set, then ApplyToGameCamera, which goes on to the lights only while its flag is on.
 * ResetDirectionalLight is not on that path and has to be called separately.
 */
#include "environment/SimpleCameraLayerCulling.h"

#include "environment/VeldraSceneCullingProfile.h"
#include "environment/VeldraSceneProfile.h"
#include "environment/VeldraUtils.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Light.h"
#include "world/streaming/VeldraGlobal.h"

#include <array>

namespace Veldra
{
namespace
{
constexpr std::array<float, VeldraSceneCullingProfile::kLayerCount> kNoCulling{};

/// The scene profile's sun or moon, looked up by name when the profile has none; never created.
engine::Light* SceneLight(engine::Engine& engine, bool moon)
{
    // A missing global object, a missing profile or an unset light all fall through to the search
    // by name.
    VeldraGlobal* global = VeldraGlobal::Instance();
    VeldraSceneProfile* profile = global ? global->m_sceneProfile.get() : nullptr;
    if (profile)
        if (engine::Light* known = (moon ? profile->m_moonLight : profile->m_mainDirectionalLight).Get())
            return known;
    engine::SceneObject* object = engine.FindObject(moon ? "Moon Light" : "Directional Light");
    return object ? object->GetComponent<engine::Light>() : nullptr;
}
} // namespace

// The handler runs when first enabled too, so one Initialize covers both moments.
void SimpleCameraLayerCulling::OnEnabled() { Initialize(); }

void SimpleCameraLayerCulling::Initialize()
{
    // A profile assigned beforehand is applied as it stands, without recomputing its distances.
    if (!m_profile)
    {
        m_profile = std::make_shared<VeldraSceneCullingProfile>();
        const std::shared_ptr<VeldraSettings> settings = VeldraUtils::GetVeldraSettings();
        m_profile->UpdateCulling(settings.get());
        m_profile->UpdateShadow();
    }
    ApplyToGameCamera();
}

void SimpleCameraLayerCulling::ApplyToGameCamera()
{
    auto* camera = Object().GetComponent<engine::Camera>();
    if (!m_applyToGameCamera)
    {
        // Distances from an earlier apply would otherwise stay on the camera, so they are
        // overwritten with zeros.
        if (camera)
            camera->SetLayerCullDistances(kNoCulling);
        return;
    }
    if (camera)
        camera->SetLayerCullDistances(m_profile->m_layerDistances);
    ApplyToDirectionalLight();
}

void SimpleCameraLayerCulling::ApplyToDirectionalLight()
{
    // Callers can get here directly, before Initialize has made a profile.
    if (!m_profile)
        return;
    if (!m_directionalLight)
        m_directionalLight = SceneLight(GetEngine(), false);
    if (engine::Light* sun = m_directionalLight.Get())
        sun->SetLayerShadowCullDistances(m_profile->m_shadowLayerDistances);
    if (!m_moonLight)
        m_moonLight = SceneLight(GetEngine(), true);
    if (engine::Light* moon = m_moonLight.Get())
        moon->SetLayerShadowCullDistances(m_profile->m_shadowLayerDistances);
}

void SimpleCameraLayerCulling::ResetDirectionalLight()
{
    // A sun already held, whether from an earlier apply or an earlier reset, ends the call, so a
    // repeated reset writes nothing.
    if (m_applyToGameCamera || m_applyToSceneCamera || m_directionalLight)
        return;
    engine::SceneObject* object = GetEngine().FindObject("Directional Light");
    if (auto* light = object ? object->GetComponent<engine::Light>() : nullptr)
    {
        m_directionalLight = light;
        light->SetLayerShadowCullDistances(kNoCulling);
    }
}

} // namespace Veldra
