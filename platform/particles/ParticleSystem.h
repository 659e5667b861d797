#pragma once

#include "platform/engine/Component.h"
#include "platform/particles/Particle.h"
#include "platform/particles/ParticleSystemSettings.h"

#include <span>
#include <vector>

namespace engine
{

/// Emits, moves and ages particles on its object, each frame by the frame's game time (so it
/// stands still at time scale 0). The renderer draws the live particles as camera-facing
/// billboards, tinted by the material of a `ParticleSystemRenderer` on the same object when there
/// is one. New particles draw their start point and direction from the engine's random source, so
/// a seeded run emits the same particles.
///
/// Playing emits and simulates; paused holds everything as it is; stopped emits no more while the
/// live particles finish their lives. The live particles can be read into a buffer and written
/// back (e.g. to move world-space particles with the world). Main thread only.
class ParticleSystem : public Component
{
public:
    using LiveKind = ParticleSystem;

    /// How it emits and moves; read at every step.
    ParticleSystemSettings settings;

    /// Starts or resumes: a stopped system begins a new cycle, a paused one carries on.
    void Play();
    /// Holds emission and every live particle where it is until Play.
    void Pause();
    /// Emits no more; the live particles finish their lives unless `clear` removes them at once.
    void Stop(bool clear = false);
    /// Removes every live particle.
    void Clear();
    /// Emits `count` particles now, whatever the state (up to the maximum).
    void Emit(int count);
    /// Advances the system by `seconds` of simulation (what each frame does with its game time).
    void Simulate(float seconds);

    bool IsPlaying() const { return m_state == State::Playing; }
    bool IsPaused() const { return m_state == State::Paused; }
    bool IsStopped() const { return m_state == State::Stopped; }
    /// Playing, or still holding live particles.
    bool IsAlive() const { return IsPlaying() || !m_particles.empty(); }
    /// Seconds into the current emission cycle.
    float Time() const { return m_cycleTime; }

    int ParticleCount() const { return static_cast<int>(m_particles.size()); }
    /// The largest number of live particles; a buffer of this size holds them all.
    int MaxParticles() const { return settings.maxParticles > 0 ? settings.maxParticles : 0; }
    /// The live particles, in simulation space.
    std::span<const Particle> Particles() const { return m_particles; }
    /// The live particles to rewrite in place (moving them all, say); valid until the next step.
    std::span<Particle> EditParticles() { return m_particles; }
    /// Copies the live particles into `buffer` (as many as fit); the number copied.
    int GetParticles(std::span<Particle> buffer) const;
    /// Replaces the live particles with `particles` (at most MaxParticles of them).
    void SetParticles(std::span<const Particle> particles);
    /// Where a particle of this system is in world space.
    Vector3 WorldPosition(const Particle& particle) const;

protected:
    void OnEnabled() override;
    void OnFrame() override;

private:
    enum class State
    {
        Stopped,
        Playing,
        Paused,
    };

    void Age(float seconds);
    void Move(float seconds);
    /// Ends the particles that met a collider on the collision's layers during the last steps.
    void Collide(float seconds);
    void EmitOverTime(float seconds);
    void EmitOne();
    Vector3 StartDirection();
    Vector3 StartOffset();

    State m_state = State::Stopped;
    bool m_playedOnAwake = false;
    float m_cycleTime = 0.0f;
    float m_emitCarry = 0.0f; ///< fraction of a particle owed by the rate so far
    std::vector<Particle> m_particles;
};

} // namespace engine
