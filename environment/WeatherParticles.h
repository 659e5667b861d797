#pragma once

#include "environment/InteriorWeatherController.h"
#include "platform/engine/math/Vector3.h"

#include <cstdint>

namespace engine
{
class Component;
class SceneObject;
} // namespace engine

namespace Veldra
{

/// What the weather helpers do to a particle system: the one place that knows the particle
/// system's interface, so the helpers read as their rules.
class WeatherParticles
{
public:
    WeatherParticles() = delete;

    /// The particle system on `object`, or null.
    static engine::Component* Find(engine::SceneObject& object);
    static bool IsPlaying(engine::Component& particles);
    static void Play(engine::Component& particles);
    static void Stop(engine::Component& particles);
    /// Switches the emission of new particles on or off (living ones live on).
    static void SetEmission(engine::Component& particles, bool on);
    /// Drives the particles with a constant world-space velocity, metres per second.
    static void SetWorldVelocity(engine::Component& particles, engine::Vector3 velocity);
    /// Switches the collision of the object's particle system with the world (not fixed planes)
    /// on, with `quality` and `layers`, or off. Nothing when the object has no particle system.
    static void SetWorldCollision(engine::SceneObject& object, bool enabled, ParticleCollisionQuality quality,
                                  std::uint32_t layers);
};

} // namespace Veldra
