/*
 * Switches a particle effect on or off by its distance from the main camera. Initialisation finds
 * the particles and the camera, silences the effect and evaluates once; after that a repeating
 * timer counts ticks and evaluates again when the count has passed a random period. Each
 * evaluation resets the count and draws the next period.
 */
#include "environment/HV_VFX_Manager.h"

#include "environment/WeatherParticles.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/render/Camera.h"
#include "world/streaming/VeldraGlobal.h"

namespace Veldra
{

void HV_VFX_Manager::DrawCheckPeriod()
{
    // With the default bounds this gives 15 to 29.
    checkPeriod = static_cast<float>(GetEngine().Random().RangeInt(CheckPeriodMin, checkPeriodMax));
}

void HV_VFX_Manager::OnFirstActive()
{
    DrawCheckPeriod();
    Initialize();
    StartRepeatingTimer(kTimerName, 0.05f, 0.15f, [this] { DistanceCheck(); });
}

void HV_VFX_Manager::Initialize()
{
    currentCheckPriod = 0;
    if (!TargetParticleSystem)
        TargetParticleSystem = WeatherParticles::Find(Object());
    if (engine::Component* particles = TargetParticleSystem.Get())
    {
        m_particlesExist = true;
        // Emission goes off before the camera is looked for, so an effect that finds no camera
        // stays silent.
        WeatherParticles::SetEmission(*particles, false);
    }
    // Without the global object the engine's main camera stands in, so effects still play.
    m_camera = VeldraGlobal::FindMainCamera();
    m_veldraGlobalCameraExists = static_cast<bool>(m_camera);
    if (const engine::Camera* camera = m_camera.Get())
    {
        m_lastPlayerPosition = camera->Node().Position();
        DistanceCalculate();
        DistanceApprove();
    }
}

void HV_VFX_Manager::DistanceCheck()
{
    if (!m_camera || !TargetParticleSystem)
        return;
    ++currentCheckPriod;
    // A period of 15 is passed on the 16th tick, after about 2.4 s. The count keeps rising while
    // the camera stays at its starting place, so once the period is over the first tick that finds
    // it elsewhere evaluates.
    if (checkPeriod < static_cast<float>(currentCheckPriod) && HasPlayerMoved())
        DistanceApprove();
}

bool HV_VFX_Manager::HasPlayerMoved() const
{
    const engine::Camera* camera = m_camera.Get();
    return camera && !(camera->Node().Position() == m_lastPlayerPosition);
}

float HV_VFX_Manager::DistanceCalculate()
{
    if (const engine::Camera* camera = m_camera.Get())
        currentDistance = engine::Vector3::Distance(camera->Node().Position(), Node().Position());
    return currentDistance;
}

void HV_VFX_Manager::DistanceApprove()
{
    currentCheckPriod = 0;
    DistanceCalculate();
    if (engine::Component* particles = TargetParticleSystem.Get())
    {
        if (currentDistance >= RenderDistance)
        {
            if (WeatherParticles::IsPlaying(*particles))
                WeatherParticles::Stop(*particles);
            WeatherParticles::SetEmission(*particles, false);
        }
        else
        {
            // Play is called only on a stopped system, so an effect already running is not started
            // again.
            if (!WeatherParticles::IsPlaying(*particles))
                WeatherParticles::Play(*particles);
            WeatherParticles::SetEmission(*particles, true);
        }
    }
    DrawCheckPeriod();
}

} // namespace Veldra
