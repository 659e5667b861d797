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

/// On a particle effect: plays it only while the main camera is closer than `RenderDistance`. It
/// checks on a repeating timer ("DistanceCheck", first after 0.05 s, then every 0.15 s) and
/// evaluates only after `checkPeriod` + 1 ticks and once the camera has left the place it was at
/// start, the period drawn anew from [CheckPeriodMin, checkPeriodMax) after each evaluation, so
/// many effects never evaluate on the same frame. In the running game an effect starts silent.
class HV_VFX_Manager : public engine::Component
{
public:
    static constexpr const char* kTimerName = "DistanceCheck";

    /// The effect's particle system; the one on this object when not set.
    engine::Ref<engine::Component> TargetParticleSystem;
    /// Metres; at this distance or beyond the effect stops.
    float RenderDistance = 128.0f;
    int CheckPeriodMin = 15;
    /// Exclusive upper bound of the period.
    int checkPeriodMax = 30;
    float checkPeriod = 0.0f;
    bool m_particlesExist = false;
    bool m_veldraGlobalCameraExists = false;
    float currentDistance = 256.0f;
    int currentCheckPriod = 0;
    /// Where the main camera was at initialisation.
    engine::Vector3 m_lastPlayerPosition;

    /// Takes the particle system (emission off), and with a main camera remembers its place and
    /// evaluates at once.
    void Initialize();
    /// One timer tick.
    void DistanceCheck();
    /// Measures the distance and starts or stops the effect.
    void DistanceApprove();
    /// Straight-line metres from the main camera to this object; the last distance without a camera.
    float DistanceCalculate();
    /// Whether the main camera is away from where it was at initialisation.
    bool HasPlayerMoved() const;

protected:
    void OnFirstActive() override;

private:
    void DrawCheckPeriod();

    engine::Ref<engine::Camera> m_camera;
};

} // namespace Veldra
