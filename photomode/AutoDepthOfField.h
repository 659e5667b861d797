#pragma once

#include "platform/engine/Component.h"

namespace Veldra
{

/// Auto focus: keeps the depth of field of the camera's image effects focused on what lies at the
/// centre of the view (the nearest collider straight ahead), or at the far clip distance when
/// nothing is there.
class AutoDepthOfField : public engine::Component
{
public:
    /// Largest focus distance, metres.
    float m_maxFocusDistance = 300.0f;

protected:
    void OnFrame() override;
};

} // namespace Veldra
