#include "platform/vehicle/VehicleModel.h"

#include "platform/vehicle/InputValue.h"

#include <algorithm>
#include <cmath>

namespace engine::vehicle
{
namespace
{

constexpr float kMsPerKmh = 1.0f / 3.6f;
constexpr float kGravity = 9.81f;
// Below this forward speed the truck counts as standing still, so holding the brakes engages reverse.
constexpr float kStandstillSpeed = 0.3f; // m/s
// Slower motion covers no distance, so the springs settling neither burns fuel nor adds metres.
constexpr float kCreepSpeed = 0.05f; // m/s
// Sideways speed (m/s) a sliding truck may add to its forward speed within one step.
constexpr float kSlideAllowance = 10.0f;
// The engine fades out over this band below its top speed instead of cutting off hard.
constexpr float kGovernorBand = 5.0f * kMsPerKmh;
constexpr float kInputDeadZone = 0.05f;

} // namespace

VehicleModel::VehicleModel(PhysicsWorld& world, Vector3 position, Quaternion rotation,
                           const VehicleSettings& settings, std::uint64_t userId)
    : m_settings(settings), m_wheels(world, position, rotation, settings.chassis, settings.wheels,
                                     settings.axles, settings.groundMask, userId)
{
    for (int i = 0; i < m_wheels.WheelCount(); ++i)
        m_drivenWheels += m_wheels.IsDriven(i) ? 1 : 0;
}

VehicleModel::VehicleModel(PhysicsWorld& world, BodyId chassis, const VehicleSettings& settings)
    : m_settings(settings), m_wheels(world, chassis, settings.chassis.centerOfMass, settings.wheels,
                                     settings.axles, settings.groundMask)
{
    for (int i = 0; i < m_wheels.WheelCount(); ++i)
        m_drivenWheels += m_wheels.IsDriven(i) ? 1 : 0;
}

void VehicleModel::SetThrottle(float value)
{
    m_throttle = CleanInput(value, 0.0f, 1.0f);
}

void VehicleModel::SetBrakes(float value)
{
    m_brakes = CleanInput(value, 0.0f, 1.0f);
}

void VehicleModel::SetSteering(float value)
{
    m_steering = CleanInput(value, -1.0f, 1.0f);
}

float VehicleModel::SpeedKmh() const
{
    return m_wheels.ForwardSpeed() / kMsPerKmh;
}

float VehicleModel::DriveForce(float demand, float forwardSpeed) const
{
    // Full force at low speed, then limited by power, then faded out just below top speed.
    const float speed = std::abs(forwardSpeed);
    const float topSpeed = m_settings.maxSpeedKmh * kMsPerKmh;
    const float byPower = m_settings.maxEnginePower / std::max(speed, 0.1f);
    const float governor = std::clamp((topSpeed - speed) / kGovernorBand, 0.0f, 1.0f);
    return demand * std::min(m_settings.maxEngineForce, byPower) * governor;
}

void VehicleModel::Step(float dt, FuelTank& fuel)
{
    if (!m_wheels.IsValid() || !std::isfinite(dt) || dt <= 0.0f)
        return;
    const float forwardSpeed = m_wheels.ForwardSpeed();
    ChooseGear(forwardSpeed, dt);
    const PedalForces pedals = Pedals(forwardSpeed, fuel.IsEmpty());
    const float angle = SteeringAngle(std::abs(forwardSpeed), dt);
    ApplyToWheels(pedals, angle, dt);
    fuel.Burn(m_engineLoad, MeasureDistance(dt), dt);
}

void VehicleModel::ChooseGear(float forwardSpeed, float dt)
{
    // The brakes held at a standstill engage reverse; the throttle returns to forward once the
    // truck no longer rolls backwards.
    const bool braking = m_brakes > kInputDeadZone;
    const bool accelerating = m_throttle > kInputDeadZone;
    if (m_reversing)
    {
        if (accelerating && forwardSpeed > -kStandstillSpeed)
            m_reversing = false;
        return;
    }
    // Only time spent braking at a standstill counts, so a hold time of 0 still needs the brakes.
    const bool holdingAtStandstill = m_settings.reverseWhenStopped && braking && !accelerating &&
                                     std::abs(forwardSpeed) < kStandstillSpeed;
    m_standstillBrakeTime = holdingAtStandstill ? m_standstillBrakeTime + dt : 0.0f;
    if (holdingAtStandstill && m_standstillBrakeTime >= m_settings.reverseHoldSeconds)
    {
        m_reversing = true;
        m_standstillBrakeTime = 0.0f;
    }
}

VehicleModel::PedalForces VehicleModel::Pedals(float forwardSpeed, bool tankEmpty)
{
    const bool braking = m_brakes > kInputDeadZone;
    const bool accelerating = m_throttle > kInputDeadZone;
    PedalForces pedals;
    if (!m_reversing)
    {
        pedals.drive = braking ? 0.0f : DriveForce(m_throttle, forwardSpeed);
        pedals.brake = m_brakes;
    }
    else
    {
        const float topSpeed = m_settings.maxReverseSpeedKmh * kMsPerKmh;
        const float governor = std::clamp((topSpeed + forwardSpeed) / kGovernorBand, 0.0f, 1.0f);
        pedals.drive = accelerating ? 0.0f : -m_brakes * m_settings.reverseForce * governor;
        // Backing down a hill the engine alone would let the truck run away; the brakes hold it
        // to the reverse top speed.
        const float overspeed = std::clamp((-forwardSpeed - topSpeed) / kGovernorBand, 0.0f, 1.0f);
        pedals.brake = accelerating ? m_throttle : m_brakes * overspeed;
    }
    if (tankEmpty)
        pedals.drive = 0.0f;
    m_engineLoad = m_settings.maxEngineForce > 0.0f
                       ? std::min(1.0f, std::abs(pedals.drive) / m_settings.maxEngineForce)
                       : 0.0f;
    return pedals;
}

float VehicleModel::SteeringAngle(float speed, float dt)
{
    // Speed-sensitive steering: the full lock at walking pace, less of it at speed, so a quick
    // swerve on the highway cannot tip the truck over.
    const float steerStep = m_settings.steeringRate * dt;
    m_wheelSteering += std::clamp(m_steering - m_wheelSteering, -steerStep, steerStep);
    const float speedShare = std::clamp(speed / (m_settings.maxSpeedKmh * kMsPerKmh), 0.0f, 1.0f);
    const float lock = 1.0f + (m_settings.steeringAtMaxSpeed - 1.0f) * speedShare;
    return m_wheelSteering * m_settings.maxSteeringAngle * lock * Quaternion::kDegToRad;
}

void VehicleModel::ApplyToWheels(const PedalForces& pedals, float steeringAngle, float dt)
{
    const int wheelCount = m_wheels.WheelCount();
    const float weight = m_settings.chassis.mass * kGravity;
    const float brakePerWheel = pedals.brake * m_settings.maxBrakeForce / static_cast<float>(wheelCount);
    const float rollingPerWheel = m_settings.rollingResistance * weight / static_cast<float>(wheelCount);
    const float forcePerDriven =
        m_drivenWheels > 0 ? pedals.drive / static_cast<float>(m_drivenWheels) : 0.0f;
    for (int i = 0; i < wheelCount; ++i)
    {
        const float force = m_wheels.IsDriven(i) ? forcePerDriven : 0.0f;
        m_wheels.SetWheelForce(i, force);
        // A wheel that pulls ignores its brake in the tyre model, so brakes and rolling
        // resistance act only on wheels without drive force.
        m_wheels.SetWheelBrake(i, force != 0.0f ? 0.0f : std::max(brakePerWheel, rollingPerWheel), dt);
        m_wheels.SetWheelSteering(i, m_wheels.IsSteered(i) ? steeringAngle : 0.0f);
    }
}

float VehicleModel::MeasureDistance(float dt)
{
    // Distance comes from where the chassis went, not from its velocity: after each step the
    // velocity still holds the springs' last push, which reads as motion even at rest.
    const Vector3 position = m_wheels.Position();
    float metres = 0.0f;
    if (m_hasLastPosition)
    {
        const float moved = Vector3::Distance(position, m_lastPosition);
        // Twice as far as the truck can roll in a step: it was moved by hand (the world shifting
        // back to the origin, a respawn). That step counts as the distance its speed covers.
        const float rolled = std::abs(m_wheels.ForwardSpeed()) * dt;
        const bool movedByHand = moved > 2.0f * (rolled + kSlideAllowance * dt);
        metres = movedByHand ? rolled : moved > kCreepSpeed * dt ? moved : 0.0f;
    }
    m_lastPosition = position;
    m_hasLastPosition = true;
    m_distance += metres;
    return metres;
}

void VehicleModel::ShiftWorldState(Vector3 offset)
{
    m_wheels.ShiftWorldState(offset);
    m_lastPosition += offset;
}

} // namespace engine::vehicle
