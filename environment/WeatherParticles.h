#pragma once

#include "environment/InteriorWeatherController.h"

#include <cstdint>

namespace engine
{
class SceneObject;
}

namespace Veldra
{

/// What the weather helpers do to the particle system on a weather particle object.
class WeatherParticles
{
public:
    WeatherParticles() = delete;

    /// Switches the collision of the object's particle system with the world (not fixed planes)
    /// on, with `quality` and `layers`, or off. Nothing when the object has no particle system.
    static void SetWorldCollision(engine::SceneObject& object, bool enabled, ParticleCollisionQuality quality,
                                  std::uint32_t layers);
};

} // namespace Veldra
