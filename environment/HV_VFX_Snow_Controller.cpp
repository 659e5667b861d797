/*
 * Passes the wind to the snow particles each frame, searching its own object for them whenever
 * none are set.
 */
#include "environment/HV_VFX_Snow_Controller.h"

#include "environment/WeatherParticles.h"
#include "platform/engine/SceneObject.h"

namespace Veldra
{

void HV_VFX_Snow_Controller::OnFrame()
{
    if (!HV_Snow_Particles)
        HV_Snow_Particles = WeatherParticles::Find(Object());
    if (engine::Component* particles = HV_Snow_Particles.Get())
        WeatherParticles::SetWorldVelocity(*particles, SnowWindDir);
}

} // namespace Veldra
