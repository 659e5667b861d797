#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

namespace engine
{
class Camera;
class ReflectionProbe;
} // namespace engine

namespace Veldra
{

/// Switches its object's reflection probe off beyond `m_maxRenderDistance` from the main camera and
/// renders it again when the camera is near. It checks on a repeating timer ("DistanceCheck", first
/// after 0.05 s, then every 0.15 s) and evaluates only every `checkPeriod` + 1 ticks, the period
/// drawn anew from [CheckPeriodMin, checkPeriodMax) after each evaluation, so many probes spread
/// their work over frames. A probe renders only when approved, not every frame.
class ReflectionProbeCuller : public engine::Component
{
public:
    static constexpr const char* kTimerName = "DistanceCheck";

    bool m_systemActive = true;
    /// Whether the scene's probe manager's values replace this culler's.
    bool m_syncToManager = true;
    engine::Ref<engine::ReflectionProbe> m_probe;
    /// Metres; at this distance or beyond the probe is off.
    float m_maxRenderDistance = 650.0f;
    int CheckPeriodMin = 5;
    /// Exclusive upper bound of the period.
    int checkPeriodMax = 10;
    float currentDistance = 256.0f;
    int checkPeriod = 0;
    int currentCheckPriod = 0;
    bool m_probeExists = false;
    bool m_veldraGlobalCameraExists = false;
    bool m_managerExists = false;

    /// Takes the probe, enables and renders it once, evaluates at once when the main camera is
    /// known, takes the manager's values and (re)starts the timer.
    void Initialize();
    /// One timer tick.
    void DistanceCheck();
    /// Measures the distance and switches the probe.
    void DistanceApprove();
    /// Straight-line metres from the main camera to this object; the last distance without a camera.
    float DistanceCalculate();

protected:
    void OnEnabled() override;

private:
    void DrawCheckPeriod();

    engine::Ref<engine::Camera> m_camera;
};

} // namespace Veldra
