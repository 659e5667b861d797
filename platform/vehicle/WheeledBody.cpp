/*
 * Puts Bullet's raycast wheels on a rigid body and offers control and readings for each wheel.
 * Both constructors lead to AddWheels, which makes the ray caster, then the vehicle that casts
 * through it, and attaches the vehicle to the world. If a check fails first, m_vehicle stays null:
 * the wheel setters then do nothing and the wheel readings give neutral values. Position and
 * Rotation go straight to the world, so callers check IsValid first.
 */
#include "platform/vehicle/WheeledBody.h"

#include "platform/engine/Log.h"
#include "platform/engine/physics/BulletConvert.h"
#include "platform/vehicle/RaycastWheels.h"

#include <btBulletDynamicsCommon.h>
#include <cmath>

namespace engine::vehicle
{
namespace
{

// Casts the wheels' rays. Unlike the library's default it never hits the chassis itself, triggers
// or layers outside the ground mask, so a wheel cannot stand on its own body or on a goal zone.
class GroundRaycaster : public btVehicleRaycaster
{
public:
    GroundRaycaster(btDynamicsWorld& world, std::uint32_t groundMask)
        : m_world(world), m_groundMask(groundMask)
    {
    }

    void SetChassis(const btCollisionObject* chassis) { m_chassis = chassis; }

    // Returns the body under the wheel, or null, which the vehicle takes as no ground; the result
    // is filled in on a hit alone.
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override
    {
        Callback callback(from, to, m_chassis, m_groundMask);
        m_world.rayTest(from, to, callback);
        if (!callback.hasHit())
            return nullptr;
        // The upcast gives null for a collision object that is not a rigid body, and such a hit
        // counts as no ground.
        const btRigidBody* body = btRigidBody::upcast(callback.m_collisionObject);
        if (!body)
            return nullptr;
        result.m_hitPointInWorld = callback.m_hitPointWorld;
        result.m_hitNormalInWorld = callback.m_hitNormalWorld.normalized();
        // Share of the ray covered before the hit: 0.3 m down a 1.2 m ray gives 0.25.
        result.m_distFraction = callback.m_closestHitFraction;
        return const_cast<btRigidBody*>(body);
    }

private:
    class Callback : public btCollisionWorld::ClosestRayResultCallback
    {
    public:
        Callback(const btVector3& from, const btVector3& to, const btCollisionObject* chassis,
                 std::uint32_t mask)
            : ClosestRayResultCallback(from, to), m_chassis(chassis), m_mask(mask)
        {
        }
        // Filtering here, not after the cast, lets the ray go on to the ground behind a rejected
        // object. This replaces the base class's group and mask test.
        bool needsCollision(btBroadphaseProxy* proxy) const override
        {
            const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            if (object == m_chassis || !object->hasContactResponse())
                return false;
            // The object's group alone decides: group 4 passes mask 6 (4 & 6 = 4) but not mask 3
            // (4 & 3 = 0).
            return (static_cast<std::uint32_t>(proxy->m_collisionFilterGroup) & m_mask) != 0;
        }

    private:
        const btCollisionObject* m_chassis;
        std::uint32_t m_mask;
    };

    btDynamicsWorld& m_world;
    std::uint32_t m_groundMask;
    const btCollisionObject* m_chassis = nullptr;
};

} // namespace

WheeledBody::WheeledBody(PhysicsWorld& world, Vector3 position, Quaternion rotation,
                         const ChassisSettings& chassis, const WheelSettings& wheels,
                         const std::vector<AxleSettings>& axles, std::uint32_t groundMask,
                         std::uint64_t userId)
    : m_world(world)
{
    // Written as !(x > 0) so that NaN is refused too; x <= 0 would let it through.
    if (!(chassis.mass > 0) || !(wheels.radius > 0) || !(wheels.suspensionRestLength > 0) || axles.empty())
    {
        Log::Error(
            "Vehicle not created: it needs a positive mass, wheel size, spring length and at least one axle");
        return;
    }

    BodyDesc desc;
    desc.shape.kind = ShapeKind::Box;
    desc.shape.halfExtents = chassis.halfExtents;
    desc.mass = chassis.mass;
    desc.position = position;
    desc.rotation = rotation;
    desc.centerOfMass = chassis.centerOfMass;
    desc.layer = chassis.layer;
    desc.collisionMask = chassis.collisionMask;
    desc.userId = userId;
    desc.friction = chassis.friction;
    desc.linearDamping = chassis.linearDamping;
    desc.angularDamping = chassis.angularDamping;
    m_body = world.AddBody(desc);
    AddWheels(chassis.centerOfMass, wheels, axles, groundMask);
}

// Borrows a chassis that belongs to someone else: m_ownsBody is false, so the destructor leaves
// the body in the world.
WheeledBody::WheeledBody(PhysicsWorld& world, BodyId chassis, Vector3 centerOfMass,
                         const WheelSettings& wheels, const std::vector<AxleSettings>& axles,
                         std::uint32_t groundMask)
    : m_world(world), m_body(chassis), m_ownsBody(false)
{
    if (!world.NativeRigidBody(chassis) || !(wheels.radius > 0) || !(wheels.suspensionRestLength > 0) ||
        axles.empty())
    {
        Log::Error("Vehicle not created: it needs a chassis body, a positive wheel size and spring length "
                   "and at least one axle");
        return;
    }
    AddWheels(centerOfMass, wheels, axles, groundMask);
}

void WheeledBody::AddWheels(Vector3 centerOfMass, const WheelSettings& wheels,
                            const std::vector<AxleSettings>& axles, std::uint32_t groundMask)
{
    btRigidBody* rigid = m_world.NativeRigidBody(m_body);
    if (!rigid)
        return;
    // A resting vehicle must keep reacting to its inputs and to the joint of a trailer.
    rigid->setActivationState(DISABLE_DEACTIVATION);

    auto raycaster = std::make_unique<GroundRaycaster>(m_world.NativeWorld(), groundMask);
    // Must come before the move below, which leaves this pointer null.
    raycaster->SetChassis(rigid);
    m_raycaster = std::move(raycaster);

    m_vehicle = MountRaycastWheels(*rigid, *m_raycaster, centerOfMass, wheels, axles);
    // The axle flags are spread to one per wheel, so a wheel index finds them directly: a steered
    // axle followed by two unsteered ones gives true for wheels 0 and 1, false for 2 to 5.
    for (const AxleSettings& a : axles)
    {
        // Two wheels per axle, in the order they were mounted.
        m_steered.insert(m_steered.end(), 2, a.steered);
        m_driven.insert(m_driven.end(), 2, a.driven);
    }
    m_vehicle->resetSuspension();
    // The world now holds a plain pointer to the vehicle, which has to be detached before the
    // vehicle is destroyed.
    m_world.AttachAction(m_body, m_vehicle.get());
}

WheeledBody::~WheeledBody()
{
    // The vehicle works on the rigid body, so it leaves the world before that body is removed.
    if (m_vehicle)
        m_world.DetachAction(m_vehicle.get());
    // The body may already have been removed through the world, hence the validity test.
    if (m_ownsBody && m_world.IsValid(m_body))
        m_world.RemoveBody(m_body);
}

bool WheeledBody::IsValid() const
{
    return m_vehicle && m_world.IsValid(m_body);
}

Vector3 WheeledBody::Position() const
{
    return m_world.GetPosition(m_body);
}

Quaternion WheeledBody::Rotation() const
{
    return m_world.GetRotation(m_body);
}

int WheeledBody::WheelCount() const
{
    return m_vehicle ? m_vehicle->getNumWheels() : 0;
}

int WheeledBody::WheelsInContact() const
{
    int count = 0;
    for (int i = 0; i < WheelCount(); ++i)
        count += IsWheelInContact(i) ? 1 : 0;
    return count;
}

bool WheeledBody::CheckWheel(int wheel) const
{
    // Without a vehicle no index passes, which also covers the flag lookups, whose lists are then
    // empty.
    return m_vehicle && wheel >= 0 && wheel < WheelCount();
}

bool WheeledBody::IsWheelInContact(int wheel) const
{
    return IsValid() && CheckWheel(wheel) && m_vehicle->getWheelInfo(wheel).m_raycastInfo.m_isInContact;
}

bool WheeledBody::IsSteered(int wheel) const
{
    return CheckWheel(wheel) && m_steered[wheel];
}

bool WheeledBody::IsDriven(int wheel) const
{
    return CheckWheel(wheel) && m_driven[wheel];
}

Vector3 WheeledBody::WheelPosition(int wheel) const
{
    if (!IsValid() || !CheckWheel(wheel))
        return {};
    return FromBullet(m_vehicle->getWheelInfo(wheel).m_worldTransform.getOrigin());
}

Vector3 WheeledBody::WheelContactPoint(int wheel) const
{
    if (!IsValid() || !CheckWheel(wheel))
        return {};
    return FromBullet(m_vehicle->getWheelInfo(wheel).m_raycastInfo.m_contactPointWS);
}

Vector3 WheeledBody::WheelContactNormal(int wheel) const
{
    if (!IsValid() || !CheckWheel(wheel))
        return Vector3::Up();
    // Holds the value of the last wheel update; ask IsWheelInContact whether the wheel stands on
    // anything.
    return FromBullet(m_vehicle->getWheelInfo(wheel).m_raycastInfo.m_contactNormalWS);
}

float WheeledBody::WheelGrip(int wheel) const
{
    if (!IsValid() || !CheckWheel(wheel))
        return 1.0f;
    // Bullet's skid value: 1 while the tyre holds, less as it slides, so the fallback of 1 reads
    // as full grip.
    return static_cast<float>(m_vehicle->getWheelInfo(wheel).m_skidInfo);
}

void WheeledBody::SetWheelForce(int wheel, float newtons)
{
    // A refused value leaves the previous force in place, because the library keeps it until it is
    // set again.
    if (CheckWheel(wheel) && std::isfinite(newtons))
        m_vehicle->applyEngineForce(newtons, wheel);
}

// At 15000 N and a step of 1/60 s the cap is 250 N s. A negative force or step counts as 0 and
// releases the brake.
void WheeledBody::SetWheelBrake(int wheel, float newtons, float dt)
{
    // The library caps the braking impulse of one step, so the force is turned into that impulse.
    if (CheckWheel(wheel) && std::isfinite(newtons) && std::isfinite(dt))
        m_vehicle->setBrake(std::max(0.0f, newtons) * std::max(0.0f, dt), wheel);
}

void WheeledBody::SetWheelSteering(int wheel, float radians)
{
    if (CheckWheel(wheel) && std::isfinite(radians))
        m_vehicle->setSteeringValue(radians, wheel);
}

float WheeledBody::ForwardSpeed() const
{
    if (!IsValid())
        return 0.0f;
    const btRigidBody* rigid = m_world.NativeRigidBody(m_body);
    // Column 2 of the rotation is the chassis's own z axis in world space, the way it faces.
    const btVector3 forward = rigid->getWorldTransform().getBasis().getColumn(2);
    // The projection drops sideways motion: velocity (3, 0, 4) reads 4 when facing +z and -4 when
    // facing -z.
    return forward.dot(rigid->getLinearVelocity());
}

float WheeledBody::Uprightness() const
{
    if (!IsValid())
        return 0.0f;
    // Height of the turned up axis: 1 upright, 0.5 at a 60 degree tilt, negative once past its
    // side.
    return (Rotation() * Vector3::Up()).y;
}

void WheeledBody::ShiftWorldState(Vector3 offset)
{
    // The chassis is not moved here; the caller has moved it already, and this brings the wheels'
    // stored points along.
    if (!m_vehicle)
        return;
    // Each step recomputes all of these from the chassis and fresh rays: only readers in between
    // see them, and directions do not change with a move.
    const btVector3 by = ToBullet(offset);
    for (int i = 0; i < m_vehicle->getNumWheels(); ++i)
    {
        btWheelInfo& wheel = m_vehicle->getWheelInfo(i);
        wheel.m_raycastInfo.m_contactPointWS += by;
        wheel.m_raycastInfo.m_hardPointWS += by;
        wheel.m_worldTransform.getOrigin() += by;
    }
}

} // namespace engine::vehicle
