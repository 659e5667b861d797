#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

#include <memory>

namespace engine
{
class Light;
}

namespace Veldra
{

class VeldraSceneCullingProfile;

/// On a camera: gives the camera per-layer view distances and the sun and moon per-layer shadow
/// distances from a scene culling profile, computed once (when it has none) and applied whenever
/// the component is enabled.
class SimpleCameraLayerCulling : public engine::Component
{
public:
    std::shared_ptr<VeldraSceneCullingProfile> m_profile;
    bool m_applyToGameCamera = true;
    engine::Ref<engine::Light> m_directionalLight;
    engine::Ref<engine::Light> m_moonLight;
    bool m_applyToSceneCamera = true;

    /// Computes the profile when there is none, then applies it.
    void Initialize();
    /// With `m_applyToGameCamera`, the profile's view distances to this object's camera and the
    /// shadow distances to the lights; without, 32 zeros to the camera and the lights untouched.
    void ApplyToGameCamera();
    /// The profile's shadow distances to the sun and the moon (the scene's, when not set).
    void ApplyToDirectionalLight();
    /// With both apply flags off and no sun set: the object "Directional Light" gets 32 zero shadow
    /// distances and is remembered.
    void ResetDirectionalLight();

protected:
    void OnEnabled() override;
};

} // namespace Veldra
