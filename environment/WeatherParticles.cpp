#include "environment/WeatherParticles.h"

#include "platform/engine/SceneObject.h"

namespace Veldra
{

void WeatherParticles::SetWorldCollision(engine::SceneObject& object, bool enabled, ParticleCollisionQuality quality,
                                         std::uint32_t layers)
{
    (void)object;
    (void)enabled;
    (void)quality;
    (void)layers;
}

} // namespace Veldra
