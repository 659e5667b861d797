/*
 * Wraps a wheeled body and decides before each physics step whether its wheels are braked. The
 * coupling state is not stored here but read from the world's joints, so the brake follows
 * whatever joint is added or removed.
 */
#include "platform/vehicle/Trailer.h"

#include <cmath>

namespace engine::vehicle
{

Trailer::Trailer(PhysicsWorld& world, Vector3 position, Quaternion rotation, const TrailerSettings& settings,
                 std::uint64_t userId)
    : m_world(world), m_settings(settings),
      m_wheels(world, position, rotation, settings.chassis, settings.wheels, settings.axles,
               settings.groundMask, userId)
{
}

Trailer::Trailer(PhysicsWorld& world, BodyId body, const TrailerSettings& settings)
    : m_world(world), m_settings(settings), m_wheels(world, body, settings.chassis.centerOfMass,
                                                     settings.wheels, settings.axles, settings.groundMask)
{
}

bool Trailer::IsCoupled() const
{
    // Any joint on the body counts, whoever made it.
    return m_wheels.IsValid() && m_world.JointCount(m_wheels.Body()) > 0;
}

Vector3 Trailer::HitchWorldPoint() const
{
    return Position() + Rotation() * m_settings.hitchPoint;
}

void Trailer::Step(float dt)
{
    if (!m_wheels.IsValid() || !std::isfinite(dt) || dt <= 0.0f)
        return;
    const int wheels = m_wheels.WheelCount();
    // The total is shared equally: 25000 N over four wheels is 6250 N each. When coupled, the 0 is
    // still written to each wheel, which replaces the earlier braking.
    const float brake = IsCoupled() ? 0.0f : m_settings.parkingBrakeForce / static_cast<float>(wheels);
    for (int i = 0; i < wheels; ++i)
        m_wheels.SetWheelBrake(i, brake, dt);
}

} // namespace engine::vehicle
