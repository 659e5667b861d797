/*
 * Places a probe's capture point and box in the world and supplies the camera for its picture,
 * building that camera on first use and reusing it afterwards.
 */
#include "platform/engine/render/ReflectionProbe.h"

#include "platform/engine/Engine.h"
#include "platform/engine/SceneNode.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/render/Camera.h"

#include <cmath>

namespace engine
{

Vector3 ReflectionProbe::CapturePosition() const { return Node().Position(); }

Camera* ReflectionProbe::CaptureCamera()
{
    Camera* camera = m_camera.Get();
    if (!camera)
    {
        SceneObject* object = GetEngine().CreateObject("Reflection Probe Camera", &Object());
        camera = object->AddComponent<Camera>();
        // Disabled: cameras in the frame's list draw to the screen; this one draws only when asked.
        camera->SetEnabled(false);
        camera->SetFieldOfView(90.0f);
        m_camera = camera;
    }
    // Copied on every call, since the probe's public fields can change after the camera was made.
    camera->SetNearClipPlane(nearClipPlane);
    camera->SetFarClipPlane(farClipPlane);
    camera->SetCullingMask(cullingMask);
    camera->SetAllowHDR(hdr);
    return camera;
}

bool ReflectionProbe::Contains(Vector3 point) const
{
    // The box stays aligned to the world axes; size 10 around x = 0 accepts -5 to 5, edges
    // included.
    const Vector3 c = CapturePosition() + center;
    return std::fabs(point.x - c.x) <= size.x * 0.5f && std::fabs(point.y - c.y) <= size.y * 0.5f &&
           std::fabs(point.z - c.z) <= size.z * 0.5f;
}

} // namespace engine
