#pragma once

#include "platform/engine/math/Quaternion.h"
#include "platform/engine/math/Vector3.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/vehicle/WheeledBody.h"

#include <cstdint>
#include <vector>

namespace engine::vehicle
{

/// A centre-axle trailer: a tandem axle under its centre of mass, so it stands on its own, and a
/// drawbar reaching forward to the coupling point.
struct TrailerSettings
{
    ChassisSettings chassis{
        .mass = 4000.0f, .halfExtents = {1.25f, 1.0f, 3.25f}, .centerOfMass = {0.0f, -0.5f, 0.0f}};
    WheelSettings wheels{.radius = 0.45f,
                         .suspensionRestLength = 0.35f,
                         .suspensionTravel = 0.2f,
                         .suspensionStiffness = 25.0f,
                         .dampingCompression = 2.5f,
                         .dampingRelaxation = 3.5f,
                         .maxSuspensionForce = 60000.0f,
                         .frictionSlip = 1.0f,
                         .rollInfluence = 0.1f};
    std::vector<AxleSettings> axles{
        {.z = 0.65f, .halfTrack = 1.05f, .mountY = -1.0f},
        {.z = -0.65f, .halfTrack = 1.05f, .mountY = -1.0f},
    };
    Vector3 hitchPoint{0.0f, -0.5f, 4.75f}; ///< drawbar coupling point relative to the box centre
    float parkingBrakeForce = 25000.0f;     ///< newtons over all wheels while not coupled
    std::uint32_t groundMask = ~0u;         ///< layers the wheels stand on
};

/// A trailer body on unpowered raycast wheels. While it hangs on nothing its parking brake holds
/// it; once coupled it rolls freely. Call `Step` once before each physics step. Owns its body;
/// the world must outlive it.
class Trailer
{
public:
    Trailer(PhysicsWorld& world, Vector3 position, Quaternion rotation, const TrailerSettings& settings = {},
            std::uint64_t userId = 0);

    /// Puts the wheels under an existing trailer body that someone else owns (a rigid-body
    /// component); the chassis settings' centre of mass must be that body's.
    Trailer(PhysicsWorld& world, BodyId body, const TrailerSettings& settings = {});

    /// Sets the brakes for the coming physics step of `dt` seconds.
    void Step(float dt);

    /// The trailer body (its position is the box centre).
    BodyId Body() const { return m_wheels.Body(); }
    /// Whether the body still exists in the world.
    bool IsValid() const { return m_wheels.IsValid(); }
    /// Whether a joint holds the trailer (so its parking brake is off).
    bool IsCoupled() const;
    /// Box centre in world space.
    Vector3 Position() const { return m_wheels.Position(); }
    /// World rotation.
    Quaternion Rotation() const { return m_wheels.Rotation(); }
    /// The coupling point relative to the box centre, trailer axes.
    Vector3 HitchPoint() const { return m_settings.hitchPoint; }
    /// The coupling point in world space.
    Vector3 HitchWorldPoint() const;
    /// Number of wheels.
    int WheelCount() const { return m_wheels.WheelCount(); }
    /// Wheels on the ground after the last step.
    int WheelsInContact() const { return m_wheels.WheelsInContact(); }
    /// 1 upright, 0 on its side, -1 upside down.
    float Uprightness() const { return m_wheels.Uprightness(); }
    /// The world was moved by `offset`, the body with it: the wheels' contacts follow.
    void ShiftWorldState(Vector3 offset) { m_wheels.ShiftWorldState(offset); }

private:
    PhysicsWorld& m_world;
    TrailerSettings m_settings;
    WheeledBody m_wheels;
};

} // namespace engine::vehicle
