#include "platform/particles/ParticleSystem.h"

#include "platform/engine/Engine.h"
#include "platform/engine/SceneNode.h"
#include "platform/engine/physics/PhysicsSystem.h"

#include <algorithm>
#include <cmath>

namespace engine
{

namespace
{
constexpr float kGravity = 9.81f;
/// A shorter cycle would make the emission loop spin without emitting anything useful.
constexpr float kShortestCycle = 0.001f;
constexpr float kTwoPi = 6.28318530718f;
} // namespace

void ParticleSystem::Play()
{
    if (m_state == State::Stopped)
    {
        m_cycleTime = 0.0f;
        m_emitCarry = 0.0f;
    }
    m_state = State::Playing;
}

void ParticleSystem::Pause()
{
    m_state = State::Paused;
}

void ParticleSystem::Stop(bool clear)
{
    m_state = State::Stopped;
    if (clear)
        Clear();
}

void ParticleSystem::Clear()
{
    m_particles.clear();
}

void ParticleSystem::Emit(int count)
{
    for (int i = 0; i < count; ++i)
        EmitOne();
}

void ParticleSystem::Simulate(float seconds)
{
    if (m_state == State::Paused || !(seconds > 0.0f))
        return;
    // A silent system has nothing to age or move: it costs a check a frame while it waits.
    if (!m_particles.empty())
    {
        Age(seconds);
        Move(seconds);
        if (settings.collision.enabled)
            Collide(seconds);
    }
    if (m_state == State::Playing)
        EmitOverTime(seconds);
}

int ParticleSystem::GetParticles(std::span<Particle> buffer) const
{
    const std::size_t count = std::min(buffer.size(), m_particles.size());
    std::copy_n(m_particles.begin(), count, buffer.begin());
    return static_cast<int>(count);
}

void ParticleSystem::SetParticles(std::span<const Particle> particles)
{
    const std::size_t count = std::min(particles.size(), static_cast<std::size_t>(MaxParticles()));
    m_particles.assign(particles.begin(), particles.begin() + static_cast<std::ptrdiff_t>(count));
}

Vector3 ParticleSystem::WorldPosition(const Particle& particle) const
{
    return settings.simulationSpace == ParticleSimulationSpace::World
               ? particle.position
               : Node().TransformPoint(particle.position);
}

void ParticleSystem::OnEnabled()
{
    if (settings.playOnAwake && !m_playedOnAwake)
        Play();
    m_playedOnAwake = true;
}

void ParticleSystem::OnFrame()
{
    Simulate(GetEngine().Time().deltaTime);
}

void ParticleSystem::Age(float seconds)
{
    for (Particle& p : m_particles)
        p.remainingLifetime -= seconds;
    std::erase_if(m_particles, [](const Particle& p) { return p.remainingLifetime <= 0.0f; });
}

void ParticleSystem::Move(float seconds)
{
    Vector3 gravity{0.0f, -kGravity * settings.gravityModifier, 0.0f};
    // A local system keeps its particles in its object's frame, so world down turns with it.
    if (settings.simulationSpace == ParticleSimulationSpace::Local)
        gravity = Node().Rotation().Inverse() * gravity;
    const Vector3 dv = gravity * seconds;
    Vector3 drift;
    if (const ParticleVelocityOverLifetime& v = settings.velocityOverLifetime; v.enabled)
    {
        drift = v.velocity;
        if (v.space != settings.simulationSpace)
            drift = v.space == ParticleSimulationSpace::World ? Node().Rotation().Inverse() * drift
                                                              : Node().Rotation() * drift;
    }
    for (Particle& p : m_particles)
    {
        p.velocity += dv;
        p.position += (p.velocity + drift) * seconds;
    }
}

void ParticleSystem::Collide(float seconds)
{
    // A particle is tested every `stride` steps along the way it came over those steps, so a lower
    // quality tests fewer particles per step and none slips through a thin roof. Which steps is
    // told by its own remaining life, which counts down with the steps, so it stays the same
    // particle's turn as others die around it.
    const int stride = settings.collision.quality == ParticleCollisionQuality::High     ? 1
                       : settings.collision.quality == ParticleCollisionQuality::Medium ? 2
                                                                                        : 4;
    PhysicsSystem* physics = PhysicsSystem::Find(GetEngine());
    if (!physics)
        return; // no colliders anywhere
    const std::uint32_t layers = settings.collision.collidesWith;
    bool ended = false;
    for (Particle& p : m_particles)
    {
        if (static_cast<long>(p.remainingLifetime / seconds) % stride != 0)
            continue;
        Vector3 step = p.velocity * (seconds * static_cast<float>(stride));
        if (settings.simulationSpace == ParticleSimulationSpace::Local)
            step = Node().Rotation() * step;
        const float length = step.Magnitude();
        if (length <= 0.0f)
            continue;
        const Vector3 now = WorldPosition(p);
        if (physics->Raycast(now - step, step / length, length, layers))
        {
            p.remainingLifetime = 0.0f;
            ended = true;
        }
    }
    if (ended)
        std::erase_if(m_particles, [](const Particle& p) { return p.remainingLifetime <= 0.0f; });
}

void ParticleSystem::EmitOverTime(float seconds)
{
    const float duration = std::max(settings.duration, kShortestCycle);
    float remaining = seconds;
    // Each pass covers what is left of the step or of the cycle, whichever ends first, so bursts of
    // a cycle that wraps inside the step still fire.
    while (remaining > 0.0f && m_state == State::Playing && settings.emissionEnabled)
    {
        const float from = m_cycleTime;
        const float step = std::min(remaining, duration - from);
        for (const ParticleBurst& burst : settings.bursts)
            if (burst.time >= from && burst.time < from + step)
                Emit(burst.count);
        m_emitCarry += std::max(settings.rateOverTime, 0.0f) * step;
        const int due = static_cast<int>(m_emitCarry);
        m_emitCarry -= static_cast<float>(due);
        Emit(due);
        m_cycleTime = from + step;
        remaining -= step;
        if (m_cycleTime >= duration)
        {
            m_cycleTime = 0.0f;
            if (!settings.looping)
                m_state = State::Stopped;
        }
    }
}

void ParticleSystem::EmitOne()
{
    if (ParticleCount() >= MaxParticles())
        return;
    Particle p;
    const Vector3 offset = StartOffset();
    const Vector3 velocity = StartDirection() * settings.startSpeed;
    if (settings.simulationSpace == ParticleSimulationSpace::World)
    {
        p.position = Node().TransformPoint(offset);
        p.velocity = Node().Rotation() * velocity;
    }
    else
    {
        p.position = offset;
        p.velocity = velocity;
    }
    p.color = settings.startColor;
    p.size = settings.startSize;
    p.remainingLifetime = p.startLifetime = settings.startLifetime;
    if (p.remainingLifetime > 0.0f)
        m_particles.push_back(p);
}

Vector3 ParticleSystem::StartDirection()
{
    // Uniform over the cap of the unit sphere around +z that the cone angle cuts out.
    RandomSource& random = GetEngine().Random();
    const float angle = std::clamp(settings.coneAngle, 0.0f, 180.0f) * Quaternion::kDegToRad;
    const float cosTheta = 1.0f - random.Value() * (1.0f - std::cos(angle));
    const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
    const float phi = random.Value() * kTwoPi;
    return {sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta};
}

Vector3 ParticleSystem::StartOffset()
{
    RandomSource& random = GetEngine().Random();
    const Vector3 half = settings.shapeBoxSize * 0.5f;
    return {random.Range(-half.x, half.x), random.Range(-half.y, half.y), random.Range(-half.z, half.z)};
}

} // namespace engine
