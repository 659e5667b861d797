/*
 * Turns a reflection probe on or off by its distance to the main camera and renders it again at
 * each check that finds it in range. Initialize resets the tick counter, evaluates once if it
 * found a camera, and starts the timer; DistanceCheck then counts ticks and hands over to
 * DistanceApprove, which measures, switches and draws the next period.
 */
#include "environment/ReflectionProbeCuller.h"

#include "environment/ReflectionProbeManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/ReflectionProbe.h"
#include "world/streaming/VeldraGlobal.h"

namespace Veldra
{

void ReflectionProbeCuller::OnEnabled()
{
    m_managerExists = ReflectionProbeManager::Instance() != nullptr;
    Initialize();
}

void ReflectionProbeCuller::DrawCheckPeriod()
{
    // The default bounds give 5 to 9, as the upper one is excluded.
    checkPeriod = GetEngine().Random().RangeInt(CheckPeriodMin, checkPeriodMax);
}

void ReflectionProbeCuller::Initialize()
{
    currentCheckPriod = 0;
    DrawCheckPeriod();
    if (!m_probe)
        m_probe = Object().GetComponent<engine::ReflectionProbe>();
    if (engine::ReflectionProbe* probe = m_probe.Get())
    {
        m_probeExists = true;
        probe->SetEnabled(true);
        probe->RenderProbe();
    }
    // Initialize can run again, on another enable or from CreateReflectionProbe, so the earlier
    // timer is stopped before a new one starts.
    CancelTimer(kTimerName);
    // Without the global object the engine's main camera stands in, so probes are still culled.
    m_camera = VeldraGlobal::FindMainCamera();
    m_veldraGlobalCameraExists = static_cast<bool>(m_camera);
    if (m_veldraGlobalCameraExists)
    {
        currentDistance = DistanceCalculate();
        DistanceApprove();
    }
    if (ReflectionProbeManager* manager = ReflectionProbeManager::Instance();
        manager && manager->m_probeCullingNeedsUpdating && m_syncToManager)
    {
        m_systemActive = manager->m_useReflectionProbeCuller;
        m_maxRenderDistance = manager->m_reflectionProbeCullingDistance;
    }
    StartRepeatingTimer(kTimerName, 0.05f, 0.15f, [this] { DistanceCheck(); });
}

void ReflectionProbeCuller::DistanceCheck()
{
    // While inactive the counter stands still and the probe stays in its last state.
    if (!m_systemActive)
        return;
    ++currentCheckPriod;
    // The comparison is strict: a period of 5 lets five ticks pass and evaluates on the sixth, 0.9
    // s after the last evaluation.
    if (checkPeriod < currentCheckPriod && m_camera && m_probe)
        DistanceApprove();
}

float ReflectionProbeCuller::DistanceCalculate()
{
    if (const engine::Camera* camera = m_camera.Get())
        currentDistance = engine::Vector3::Distance(camera->Node().Position(), Node().Position());
    return currentDistance;
}

void ReflectionProbeCuller::DistanceApprove()
{
    currentCheckPriod = 0;
    DistanceCalculate();
    if (engine::ReflectionProbe* probe = m_probe.Get())
    {
        if (currentDistance < m_maxRenderDistance)
        {
            probe->SetEnabled(true);
            probe->RenderProbe();
        }
        else
            probe->SetEnabled(false);
    }
    DrawCheckPeriod();
}

} // namespace Veldra
