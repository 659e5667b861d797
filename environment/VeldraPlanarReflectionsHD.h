#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/math/Vector3.h"

namespace engine
{
class Camera;
}

namespace Veldra
{

/// Planar water reflections of the high-definition pipeline. The game draws no such reflections
/// (water reflects the reflection probes instead): the component follows the camera and drops
/// every render request.
class VeldraPlanarReflectionsHD : public engine::Component
{
public:
    static constexpr const char* kNullCameraError =
        "The main camera is null. The position check will always return false if the camera value is null. "
        "Please make sure the camera value has been set if you're using 'Use Position Check'";

    engine::Ref<engine::Camera> m_mainCamera;
    bool m_renderEveryFrame = true;
    bool m_usePositionCheck = true;
    float m_reflectionIntenisty = 1.0f;
    engine::Vector3 m_lastPosition;
    engine::Vector3 m_lastRotation;
    bool m_requestRender = false;

    void RequestRender() { m_requestRender = true; }
    void RequestReflectionRender() { m_requestRender = true; }
    void SetReflectionState(bool /*enabled*/) {}
    bool ReflectionsActive() const { return false; }
    void UpdateReflectionIntensity() {}
    /// Whether the camera moved or turned since the last check (always with the position check
    /// off; never, with an error, without a camera).
    bool CameraHasMoved();

protected:
    void OnEnabled() override;
    void OnFrame() override;
};

} // namespace Veldra
