#pragma once

#include "platform/engine/math/Vector3.h"
#include "platform/engine/physics/PhysicsWorld.h"

#include <span>

namespace engine::vehicle
{

class Trailer;

/// How close a trailer must be, and how the coupling closes the remaining gap.
struct HitchSettings
{
    float reach = 1.5f;       ///< metres between the two coupling points within which a trailer couples
    float drawInSpeed = 1.0f; ///< metres per second at which the joint pulls the points together
};

/// The truck's coupling: finds a trailer in reach, couples it with a ball joint on request and
/// lets it go again. A trailer coupled at a distance is drawn in gently instead of being snapped
/// onto the hitch in one step. Call `Step` once before each physics step. The world must outlive it.
class TrailerHitch
{
public:
    /// `towing` is the truck's body; `localPoint` the coupling point relative to its position.
    TrailerHitch(PhysicsWorld& world, BodyId towing, Vector3 localPoint, const HitchSettings& settings = {});
    ~TrailerHitch();
    TrailerHitch(const TrailerHitch&) = delete;
    TrailerHitch& operator=(const TrailerHitch&) = delete;

    /// The truck's coupling point in world space.
    Vector3 WorldPoint() const;
    /// Whether this trailer's coupling point lies within reach (always false while coupled).
    bool IsInReach(const Trailer& trailer) const;
    /// The nearest trailer in reach among `candidates` (nulls are skipped), or null.
    Trailer* FindTrailerInReach(std::span<Trailer* const> candidates) const;

    /// Couples the trailer when it is in reach and nothing is coupled yet; false otherwise.
    bool Couple(Trailer& trailer);
    /// Lets the coupled trailer go; nothing happens when none is coupled.
    void Decouple();
    /// The one-shot attach-or-detach request: decouples a coupled trailer, otherwise couples the
    /// nearest candidate in reach. Returns whether a trailer is coupled afterwards.
    bool ToggleCoupling(std::span<Trailer* const> candidates);

    /// Whether a trailer hangs on the hitch (false once either body was removed).
    bool IsCoupled() const;
    /// The coupled trailer's body, or an unset id.
    BodyId CoupledTrailer() const;
    /// Moves the joint's points towards each other for the coming step of `dt` seconds.
    void Step(float dt);

private:
    PhysicsWorld& m_world;
    BodyId m_towing;
    Vector3 m_localPoint;
    HitchSettings m_settings;
    JointId m_joint;
    BodyId m_trailer;
    Vector3 m_trailerTarget;  // the trailer's coupling point, trailer axes
    Vector3 m_trailerCurrent; // where the joint holds the trailer now, trailer axes
};

} // namespace engine::vehicle
