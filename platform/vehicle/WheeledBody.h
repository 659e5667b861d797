#pragma once

#include "platform/engine/math/Quaternion.h"
#include "platform/engine/math/Vector3.h"
#include "platform/engine/physics/PhysicsWorld.h"

#include <cstdint>
#include <memory>
#include <vector>

class btRaycastVehicle;
class btVehicleRaycaster;

namespace engine::vehicle
{

/// The rigid box that carries the wheels.
struct ChassisSettings
{
    float mass = 10000.0f;                    ///< kilograms, > 0
    Vector3 halfExtents{1.25f, 0.8f, 4.0f};   ///< box half sizes in metres
    Vector3 centerOfMass{0.0f, -0.45f, 0.3f}; ///< relative to the box centre; low keeps it upright
    float friction = 0.5f;                    ///< of the box itself, when it scrapes something
    float linearDamping = 0.02f;              ///< 0..1 per second; a little air drag
    float angularDamping = 0.1f;              ///< 0..1 per second
    int layer = 0;                            ///< 0..31
    std::uint32_t collisionMask = ~0u;        ///< layers the box meets
};

/// One suspension-and-tyre set, shared by all wheels of a chassis.
struct WheelSettings
{
    float radius = 0.52f;                 ///< metres
    float suspensionRestLength = 0.45f;   ///< metres of spring below the mount at rest
    float suspensionTravel = 0.25f;       ///< metres the spring may move either way from rest
    float suspensionStiffness = 22.0f;    ///< spring rate per kilogram of chassis, N/m/kg
    float dampingCompression = 2.0f;      ///< damper rate per kilogram of chassis while compressing
    float dampingRelaxation = 3.0f;       ///< damper rate per kilogram of chassis while extending
    float maxSuspensionForce = 120000.0f; ///< newtons one spring may push at most
    float frictionSlip = 1.1f;            ///< tyre grip: friction coefficient against the ground
    float rollInfluence = 0.08f;          ///< 0..1, share of the tyres' side force that rolls the body
};

/// Two wheels side by side.
struct AxleSettings
{
    float z = 0.0f;          ///< metres forward of the box centre
    float halfTrack = 1.05f; ///< metres from the centre line to each wheel's mount
    float mountY = -0.8f;    ///< height of the spring mounts relative to the box centre
    bool steered = false;
    bool driven = false;
};

/// A chassis body on raycast wheels: each wheel is a spring along a downward ray with a tyre model
/// at the contact. Owns its body in the physics world and removes it when destroyed. The world
/// must outlive it. Forward is the chassis' +z axis, right its +x axis.
class WheeledBody
{
public:
    WheeledBody(PhysicsWorld& world, Vector3 position, Quaternion rotation, const ChassisSettings& chassis,
                const WheelSettings& wheels, const std::vector<AxleSettings>& axles, std::uint32_t groundMask,
                std::uint64_t userId);
    /// Puts wheels under an existing chassis body that someone else owns (a rigid-body component);
    /// `centerOfMass` is that body's centre of mass relative to its position, body axes.
    WheeledBody(PhysicsWorld& world, BodyId chassis, Vector3 centerOfMass, const WheelSettings& wheels,
                const std::vector<AxleSettings>& axles, std::uint32_t groundMask);
    ~WheeledBody();
    WheeledBody(const WheeledBody&) = delete;
    WheeledBody& operator=(const WheeledBody&) = delete;

    /// Whether the chassis exists (it was valid and nobody removed it from the world).
    bool IsValid() const;
    /// The chassis body.
    BodyId Body() const { return m_body; }
    /// Chassis box centre in world space.
    Vector3 Position() const;
    /// World rotation of the chassis.
    Quaternion Rotation() const;

    /// Number of wheels, two per axle, left before right.
    int WheelCount() const;
    /// Wheels whose ray met the ground in the last step.
    int WheelsInContact() const;
    /// Whether one wheel's ray met the ground in the last step.
    bool IsWheelInContact(int wheel) const;
    /// Whether one wheel turns with the steering.
    bool IsSteered(int wheel) const;
    /// Whether the engine drives one wheel.
    bool IsDriven(int wheel) const;
    /// World position of a wheel's hub after the last step.
    Vector3 WheelPosition(int wheel) const;
    /// Where a wheel touched the ground in the last step, and the ground's normal there.
    Vector3 WheelContactPoint(int wheel) const;
    Vector3 WheelContactNormal(int wheel) const;
    /// Share of a wheel's grip still holding in the last step: 1 rolling, less while sliding.
    float WheelGrip(int wheel) const;

    /// Driving force of one wheel in newtons (negative drives backwards), until changed.
    void SetWheelForce(int wheel, float newtons);
    /// Most braking force one wheel may exert in newtons, for steps of `dt` seconds.
    void SetWheelBrake(int wheel, float newtons, float dt);
    /// Steering angle of one wheel in radians, positive turns right.
    void SetWheelSteering(int wheel, float radians);
    /// Speed along the chassis' forward axis in metres per second (negative when rolling back).
    float ForwardSpeed() const;
    /// How far the chassis' up axis is from the world's: 1 upright, 0 on its side, -1 upside down.
    float Uprightness() const;

    /// The world was moved by `offset` (the chassis with it, through its node): moves what the
    /// wheels keep in world space between steps (hubs, spring mounts, where the rays met the
    /// ground) by as much, so until the next step they read where the ground now is.
    void ShiftWorldState(Vector3 offset);

private:
    bool CheckWheel(int wheel) const;
    void AddWheels(Vector3 centerOfMass, const WheelSettings& wheels, const std::vector<AxleSettings>& axles,
                   std::uint32_t groundMask);

    PhysicsWorld& m_world;
    BodyId m_body;
    std::unique_ptr<btVehicleRaycaster> m_raycaster;
    std::unique_ptr<btRaycastVehicle> m_vehicle;
    std::vector<bool> m_steered;
    std::vector<bool> m_driven;
    bool m_ownsBody = true;
};

} // namespace engine::vehicle
