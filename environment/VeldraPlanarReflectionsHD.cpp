#include "environment/VeldraPlanarReflectionsHD.h"

#include "platform/engine/Log.h"
#include "platform/engine/SceneNode.h"
#include "platform/engine/render/Camera.h"
#include "world/streaming/VeldraGlobal.h"

#include <algorithm>
#include <cmath>

namespace Veldra
{
namespace
{
constexpr float kRadToDeg = 57.2957795f;

/// Pitch, yaw and roll in degrees of a rotation built as roll, then pitch, then yaw.
engine::Vector3 EulerAngles(engine::Quaternion q)
{
    const float pitch = std::asin(std::clamp(2.0f * (q.w * q.x - q.y * q.z), -1.0f, 1.0f));
    const float yaw = std::atan2(2.0f * (q.w * q.y + q.x * q.z), 1.0f - 2.0f * (q.x * q.x + q.y * q.y));
    const float roll = std::atan2(2.0f * (q.w * q.z + q.x * q.y), 1.0f - 2.0f * (q.x * q.x + q.z * q.z));
    return {pitch * kRadToDeg, yaw * kRadToDeg, roll * kRadToDeg};
}
} // namespace

void VeldraPlanarReflectionsHD::OnEnabled()
{
    if (!m_mainCamera)
        m_mainCamera = VeldraGlobal::FindMainCamera();
}

bool VeldraPlanarReflectionsHD::CameraHasMoved()
{
    const engine::Camera* camera = m_mainCamera.Get();
    if (!camera)
    {
        engine::Log::Error(kNullCameraError);
        return false;
    }
    if (!m_usePositionCheck)
        return true;
    const engine::Vector3 position = camera->Node().Position();
    const engine::Vector3 angles = EulerAngles(camera->Node().Rotation());
    const bool moved = !(position == m_lastPosition) || !(angles == m_lastRotation);
    m_lastPosition = position;
    m_lastRotation = angles;
    return moved;
}

void VeldraPlanarReflectionsHD::OnFrame()
{
    if (m_renderEveryFrame)
        CameraHasMoved();
    // No planar reflection is drawn in this program: a pending request is dropped either way.
    m_requestRender = false;
}

} // namespace Veldra
