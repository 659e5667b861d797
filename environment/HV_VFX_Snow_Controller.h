#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/math/Vector3.h"

namespace Veldra
{

/// On the snow effect: every frame, drives the flakes with the wind as a constant world-space
/// velocity.
class HV_VFX_Snow_Controller : public engine::Component
{
public:
    /// The snow's particle system; the one on this object when not set.
    engine::Ref<engine::Component> HV_Snow_Particles;
    /// Metres per second on each world axis.
    engine::Vector3 SnowWindDir;

protected:
    void OnFrame() override;
};

} // namespace Veldra
