#pragma once

#include "platform/engine/math/Color.h"
#include "platform/engine/math/Vector3.h"

#include <cstdint>
#include <vector>

namespace engine
{

/// Where a particle system keeps its particles.
enum class ParticleSimulationSpace
{
    Local, ///< in the space of the system's object: the particles move with it
    World, ///< in world space: once emitted, a particle ignores its system's moves
};

/// How often a colliding particle system tests its particles against the world: high every
/// particle every step, medium each particle every second step, low every fourth.
enum class ParticleCollisionQuality
{
    High = 0,
    Medium = 1,
    Low = 2,
};

/// A constant velocity added to every particle's own (the wind on snow).
struct ParticleVelocityOverLifetime
{
    bool enabled = false;
    ParticleSimulationSpace space = ParticleSimulationSpace::Local;
    Vector3 velocity; ///< units per second
};

/// Particles that meet a collider of the world die where they meet it (rain on a roof).
struct ParticleCollision
{
    bool enabled = false;
    ParticleCollisionQuality quality = ParticleCollisionQuality::High;
    /// Layers whose colliders stop particles, one bit per layer.
    std::uint32_t collidesWith = ~0u;
};

/// A number of particles emitted at once, `time` seconds into each emission cycle.
struct ParticleBurst
{
    float time = 0.0f;
    int count = 0;
};

/// How a particle system emits and moves its particles. Plain data: change it at any time, the
/// next step reads it.
struct ParticleSystemSettings
{
    /// Seconds of one emission cycle; bursts are timed within it.
    float duration = 5.0f;
    /// Starts a new cycle when one ends; otherwise emission stops after one.
    bool looping = true;
    /// Plays as soon as the component is enabled the first time.
    bool playOnAwake = true;
    /// Seconds a particle lives.
    float startLifetime = 5.0f;
    /// Units per second along the emission direction.
    float startSpeed = 5.0f;
    /// Billboard edge of a new particle, world units.
    float startSize = 1.0f;
    Color startColor = Color::White();
    /// Multiples of 9.81 units/s^2 pulling down (world -y); 0: none.
    float gravityModifier = 0.0f;
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
    /// Live particles at most; emission pauses while the system is full.
    int maxParticles = 1000;
    /// Whether it emits (over time and in bursts) while playing; off, the live particles live on.
    bool emissionEnabled = true;
    /// Particles per second while playing.
    float rateOverTime = 10.0f;
    std::vector<ParticleBurst> bursts;
    /// Size of the box, centred on the object and turned with it, that particles start in.
    Vector3 shapeBoxSize{0.0f, 0.0f, 0.0f};
    /// Degrees (0..180) between the object's forward axis and the furthest start direction.
    float coneAngle = 25.0f;
    ParticleVelocityOverLifetime velocityOverLifetime;
    ParticleCollision collision;
};

} // namespace engine
