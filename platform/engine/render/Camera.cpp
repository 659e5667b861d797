/*
 * Limits the field of view and clip planes as they are set, and answers culling, size and lookup
 * queries from the stored values. The picture size comes from the target texture while there is
 * one, otherwise from the last size SetScreenSize accepted, and Aspect() follows from it. Main and
 * AllByDepth ask the engine for its live cameras on every call.
 */
#include "platform/engine/render/Camera.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

#include <algorithm>
#include <string>

namespace engine
{

void Camera::SetFieldOfView(float degrees)
{
    m_fieldOfView = std::clamp(degrees, 1.0f, 179.0f);
}

void Camera::SetNearClipPlane(float distance)
{
    m_nearClip = std::max(distance, 0.01f);
    // Raising the near plane past the far one pushes the far plane out: near 2000 with far 1000
    // gives a far plane of about 2000.01.
    m_farClip = std::max(m_farClip, m_nearClip + 0.01f);
}

void Camera::SetFarClipPlane(float distance)
{
    // Here the near plane wins, so to bring both closer, set the near one first.
    m_farClip = std::max(distance, m_nearClip + 0.01f);
}

void Camera::SetLayerCullDistances(std::span<const float> distances)
{
    if (distances.size() != m_layerCullDistances.size())
    {
        Log::Warning("Camera layer cull distances need 32 values, got " + std::to_string(distances.size()));
        return;
    }
    std::copy(distances.begin(), distances.end(), m_layerCullDistances.begin());
}

bool Camera::IsCulled(int layer, float distance) const
{
    // The range test must come first, because shifting by a negative count or by 32 or more is
    // undefined.
    if (layer < 0 || layer >= LayerCount || (m_cullingMask & (1u << layer)) == 0)
        return true;
    const float limit = m_layerCullDistances[static_cast<std::size_t>(layer)];
    // A positive layer distance replaces the far plane even when it is larger.
    return distance > (limit > 0.0f ? limit : m_farClip);
}

int Camera::PixelWidth() const
{
    const RenderTexture* target = TargetTexture();
    return target ? target->Width() : m_screenWidth;
}

int Camera::PixelHeight() const
{
    const RenderTexture* target = TargetTexture();
    return target ? target->Height() : m_screenHeight;
}

float Camera::Aspect() const
{
    return static_cast<float>(PixelWidth()) / static_cast<float>(PixelHeight());
}

void Camera::SetScreenSize(int width, int height)
{
    if (width > 0 && height > 0)
    {
        m_screenWidth = width;
        m_screenHeight = height;
    }
}

Camera* Camera::Main(Engine& engine)
{
    for (Camera* camera : engine.Live<Camera>())
        if (camera->Object().CompareTag("MainCamera"))
            return camera;
    return nullptr;
}

std::vector<Camera*> Camera::AllByDepth(Engine& engine)
{
    std::vector<Camera*> cameras = engine.Live<Camera>().ToVector();
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->Depth() < b->Depth(); });
    return cameras;
}

} // namespace engine
