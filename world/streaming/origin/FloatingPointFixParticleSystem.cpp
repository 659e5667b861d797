/*
 * Looks up the particle system on its own object at enable and again at destroy, and hands it to
 * the FloatingPointFix instance.
 */
#include "world/streaming/origin/FloatingPointFixParticleSystem.h"

#include "platform/engine/SceneObject.h"
#include "platform/particles/ParticleSystem.h"
#include "world/streaming/origin/FloatingPointFix.h"

namespace Veldra
{

void FloatingPointFixParticleSystem::OnEnabled()
{
    auto* system = Object().GetComponent<engine::ParticleSystem>();
    if (system && system->settings.simulationSpace == engine::ParticleSimulationSpace::World)
        if (FloatingPointFix* fix = FloatingPointFix::Instance())
            fix->AddWorldSpaceParticleSystem(system);
}

// The simulation space is not tested again, so a system switched away from World after enrolling
// is still taken off.
void FloatingPointFixParticleSystem::OnDestroyed()
{
    auto* system = Object().GetComponent<engine::ParticleSystem>();
    if (system && FloatingPointFix::IsActive())
        FloatingPointFix::Instance()->RemoveWorldSpaceParticleSystem(system);
}

} // namespace Veldra
