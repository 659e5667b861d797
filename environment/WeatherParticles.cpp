#include "environment/WeatherParticles.h"

#include "platform/engine/SceneObject.h"

namespace Veldra
{

// The engine has no particle systems yet: no object carries one, so every helper finds none and
// does nothing, as its rules say for a missing particle system.
engine::Component* WeatherParticles::Find(engine::SceneObject& /*object*/) { return nullptr; }
bool WeatherParticles::IsPlaying(engine::Component& /*particles*/) { return false; }
void WeatherParticles::Play(engine::Component& /*particles*/) {}
void WeatherParticles::Stop(engine::Component& /*particles*/) {}
void WeatherParticles::SetEmission(engine::Component& /*particles*/, bool /*on*/) {}
void WeatherParticles::SetWorldVelocity(engine::Component& /*particles*/, engine::Vector3 /*velocity*/) {}

void WeatherParticles::SetWorldCollision(engine::SceneObject& object, bool enabled, ParticleCollisionQuality quality,
                                         std::uint32_t layers)
{
    (void)object;
    (void)enabled;
    (void)quality;
    (void)layers;
}

} // namespace Veldra
