#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/math/Vector3.h"

#include <vector>

namespace engine::vehicle
{

class SkidMarkContainer;

/// Leaves skid marks where the wheels of the VehicleController on the same object slide (hard
/// braking, wheel spin, sliding sideways). The marks are collected by the SkidMarkContainer under
/// the object named "SkidContainer", made when a wheel first slides.
class SkidMarks : public Component
{
public:
    /// Tyre grip share (0..1) below which a wheel counts as sliding; 0.6 by default.
    float SlipThreshold() const { return m_slipThreshold; }
    void SetSlipThreshold(float threshold);

protected:
    void OnPhysicsStep() override;
    void OnDisabled() override;

private:
    float m_slipThreshold = 0.6f;
    std::vector<Vector3> m_lastPoints; ///< per wheel, where its current trace ends (container space)
    std::vector<bool> m_marking;       ///< per wheel, whether a trace is being laid
    Ref<SkidMarkContainer> m_container;
};

} // namespace engine::vehicle
