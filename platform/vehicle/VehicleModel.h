#pragma once

#include "platform/engine/math/Quaternion.h"
#include "platform/engine/math/Vector3.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/vehicle/FuelTank.h"
#include "platform/vehicle/WheeledBody.h"

#include <cstdint>
#include <vector>

namespace engine::vehicle
{

/// A heavy three-axle truck: steered front axle, two driven rear axles. The defaults climb a 20%
/// grade with a trailer and stay upright through gentle turns.
struct VehicleSettings
{
    ChassisSettings chassis;
    WheelSettings wheels;
    std::vector<AxleSettings> axles{
        {.z = 2.8f, .halfTrack = 1.05f, .mountY = -0.8f, .steered = true, .driven = false},
        {.z = -1.5f, .halfTrack = 1.05f, .mountY = -0.8f, .steered = false, .driven = true},
        {.z = -2.85f, .halfTrack = 1.05f, .mountY = -0.8f, .steered = false, .driven = true},
    };
    float maxEngineForce = 50000.0f;  ///< newtons at the driven wheels at full throttle, low speed
    float maxEnginePower = 330000.0f; ///< watts; caps the force as speed grows
    float maxSpeedKmh = 90.0f;        ///< the engine stops pulling at this forward speed
    float reverseForce = 25000.0f;    ///< newtons in reverse at full input
    float maxReverseSpeedKmh = 15.0f;
    float maxBrakeForce = 90000.0f;         ///< newtons over all wheels at brakes 1
    float rollingResistance = 0.012f;       ///< share of the weight that slows a coasting truck
    float maxSteeringAngle = 35.0f;         ///< degrees of the front wheels at full lock, standing still
    float steeringAtMaxSpeed = 0.3f;        ///< 0..1, share of the lock left at top speed
    float steeringRate = 2.5f;              ///< steering input units per second the wheels follow
    bool reverseWhenStopped = true;         ///< holding the brakes at a standstill drives backwards
    float reverseHoldSeconds = 0.4f;        ///< how long the brakes must be held at a standstill first
    Vector3 hitchPoint{0.0f, -0.5f, -4.3f}; ///< trailer coupling point relative to the box centre
    std::uint32_t groundMask = ~0u;         ///< layers the wheels stand on
    FuelSettings fuel;
};

/// The truck's driving model on raycast wheels. Set the inputs, call `Step` once before each
/// physics step, and read speed, load and distance afterwards. The engine pulls only while the
/// fuel tank has fuel. Owns its chassis body; the world must outlive it.
class VehicleModel
{
public:
    VehicleModel(PhysicsWorld& world, Vector3 position, Quaternion rotation,
                 const VehicleSettings& settings = {}, std::uint64_t userId = 0);

    /// Drives an existing chassis body that someone else owns (a rigid-body component); the
    /// chassis settings' mass and centre of mass must be that body's.
    VehicleModel(PhysicsWorld& world, BodyId chassis, const VehicleSettings& settings = {});

    /// Throttle 0..1.
    void SetThrottle(float value);
    /// Throttle as last set, 0..1.
    float Throttle() const { return m_throttle; }
    /// Brakes 0..1; held at a standstill they drive backwards when the settings allow.
    void SetBrakes(float value);
    /// Brakes as last set, 0..1.
    float Brakes() const { return m_brakes; }
    /// Steering -1 (full left) .. 1 (full right).
    void SetSteering(float value);
    /// Steering as last set, -1..1.
    float Steering() const { return m_steering; }

    /// Applies the inputs for the coming physics step of `dt` seconds and burns the fuel it needs
    /// from `fuel` (the tank of the truck's fuel module); an empty tank gives no drive force.
    void Step(float dt, FuelTank& fuel);

    /// Share of the engine's pulling force in use, 0..1; 0 when idle, governed or out of fuel.
    float EngineLoad() const { return m_engineLoad; }
    /// Forward speed in km/h, negative when rolling backwards.
    float SpeedKmh() const;
    /// Metres the truck has moved since it was created.
    float DistanceTravelled() const { return m_distance; }
    /// Whether the gearbox is in reverse.
    bool IsReversing() const { return m_reversing; }

    /// The chassis body (its position is the chassis box centre).
    BodyId Body() const { return m_wheels.Body(); }
    /// Whether the chassis still exists in the world.
    bool IsValid() const { return m_wheels.IsValid(); }
    /// Chassis box centre in world space.
    Vector3 Position() const { return m_wheels.Position(); }
    /// World rotation; the truck faces its +z axis.
    Quaternion Rotation() const { return m_wheels.Rotation(); }
    /// 1 upright, 0 on its side, -1 upside down.
    float Uprightness() const { return m_wheels.Uprightness(); }
    /// Number of wheels.
    int WheelCount() const { return m_wheels.WheelCount(); }
    /// Wheels on the ground after the last step.
    int WheelsInContact() const { return m_wheels.WheelsInContact(); }
    /// The trailer coupling point relative to the chassis box centre, chassis axes.
    Vector3 HitchPoint() const { return m_settings.hitchPoint; }
    /// The wheels and chassis, for callers that need per-wheel detail.
    const WheeledBody& Wheels() const { return m_wheels; }
    /// The world was moved by `offset`, the chassis with it: the wheels' contacts and the odometer's
    /// last position follow, so neither the readers nor the distance see a jump.
    void ShiftWorldState(Vector3 offset);

private:
    /// The pedals turned into forces for this step: total drive over the driven wheels (newtons,
    /// + forward) and the brake input 0..1.
    struct PedalForces
    {
        float drive = 0.0f;
        float brake = 0.0f;
    };
    // The steps of Step, in order: gearbox, engine and brakes, steering, wheels, odometer.
    void ChooseGear(float forwardSpeed, float dt);
    PedalForces Pedals(float forwardSpeed, bool tankEmpty);
    float SteeringAngle(float speed, float dt);
    void ApplyToWheels(const PedalForces& pedals, float steeringAngle, float dt);
    /// Metres the chassis moved since the last step (creeping does not count); adds them up.
    float MeasureDistance(float dt);

    float DriveForce(float demand, float forwardSpeed) const;

    VehicleSettings m_settings;
    WheeledBody m_wheels;
    float m_throttle = 0.0f;
    float m_brakes = 0.0f;
    float m_steering = 0.0f;
    float m_wheelSteering = 0.0f; // follows m_steering at the steering rate
    float m_engineLoad = 0.0f;
    float m_distance = 0.0f;
    float m_standstillBrakeTime = 0.0f;
    Vector3 m_lastPosition; // chassis position at the previous step, for the distance
    bool m_hasLastPosition = false;
    bool m_reversing = false;
    int m_drivenWheels = 0;
};

} // namespace engine::vehicle
