/*
 * Casts a ray forward each frame and focuses at the distance it hits.
 */
#include "photomode/AutoDepthOfField.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/render/Camera.h"
#include "platform/postfx/PostProcessLayer.h"

#include <algorithm>

namespace Veldra
{

void AutoDepthOfField::OnFrame()
{
    engine::PostProcessLayer* layer = Object().GetComponent<engine::PostProcessLayer>();
    if (!layer)
        return;
    const engine::Camera* camera = Object().GetComponent<engine::Camera>();
    // The smaller limit wins: a far clip of 100 cuts the default 300 to 100.
    const float farthest = std::min(m_maxFocusDistance, camera ? camera->FarClipPlane() : m_maxFocusDistance);
    const engine::SceneNode& node = Node();
    const auto hit = engine::Physics::Raycast(node.Position(), node.Forward(), farthest);
    // The floor of 0.01 keeps the focus distance positive even for a hit at the origin.
    layer->DepthOfField().focusDistance = std::max(0.01f, hit ? hit->distance : farthest);
}

} // namespace Veldra
