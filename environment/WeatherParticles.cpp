/*
 * Wraps the engine's particle system behind plain Component references. A caller gets a component
 * from Find and passes it to the other calls, which cast it back and act on the system or write
 * straight into its settings. SetWorldCollision takes the scene object instead and does its own
 * lookup.
 */
#include "environment/WeatherParticles.h"

#include "platform/engine/SceneObject.h"
#include "platform/particles/ParticleSystem.h"

namespace Veldra
{
namespace
{
engine::ParticleSystemSettings& SettingsOf(engine::Component& particles)
{
    // The cast is not checked at run time, so a component of another type would be undefined
    // behaviour. The result is a reference, so writes through it reach the system itself.
    return static_cast<engine::ParticleSystem&>(particles).settings;
}
} // namespace

// Every Component handed in here came from Find, so it is a particle system.
engine::Component* WeatherParticles::Find(engine::SceneObject& object)
{
    return object.GetComponent<engine::ParticleSystem>();
}

bool WeatherParticles::IsPlaying(engine::Component& particles)
{
    return static_cast<engine::ParticleSystem&>(particles).IsPlaying();
}

void WeatherParticles::Play(engine::Component& particles) { static_cast<engine::ParticleSystem&>(particles).Play(); }

void WeatherParticles::Stop(engine::Component& particles) { static_cast<engine::ParticleSystem&>(particles).Stop(); }

void WeatherParticles::SetEmission(engine::Component& particles, bool on) { SettingsOf(particles).emissionEnabled = on; }

void WeatherParticles::SetWorldVelocity(engine::Component& particles, engine::Vector3 velocity)
{
    engine::ParticleVelocityOverLifetime& v = SettingsOf(particles).velocityOverLifetime;
    // The velocity module has to be enabled, and set to world space so that the object's rotation
    // does not turn the direction.
    v.enabled = true;
    v.space = engine::ParticleSimulationSpace::World;
    v.velocity = velocity;
}

void WeatherParticles::SetWorldCollision(engine::SceneObject& object, bool enabled, ParticleCollisionQuality quality,
                                         std::uint32_t layers)
{
    engine::Component* particles = Find(object);
    if (!particles)
        return;
    engine::ParticleCollision& collision = SettingsOf(*particles).collision;
    collision.enabled = enabled;
    // Switching off leaves the last quality and layers in place.
    if (!enabled)
        return;
    // Converted by number, so both enums must keep matching values.
    collision.quality = static_cast<engine::ParticleCollisionQuality>(quality);
    collision.collidesWith = layers;
}

} // namespace Veldra
