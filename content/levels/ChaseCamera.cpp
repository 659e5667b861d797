#include "content/levels/ChaseCamera.h"

#include "platform/engine/Engine.h"
#include "platform/engine/math/Quaternion.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/physics/RigidBody.h"

#include <algorithm>
#include <cmath>

namespace content
{
namespace
{
constexpr float kRadToDeg = 57.2957795f;
constexpr float kPivotHeight = 1.5f;    // metres above the truck's origin the camera looks at
constexpr float kGroundProbe = 200.0f;  // metres above the camera the ground probe starts
constexpr int kMaxSweepSkips = 4;       // moving bodies (truck, trailer) the sweep may pass through

/// Whether a collider belongs to something that moves (the truck, a trailer): the camera may pass
/// in front of those, but not into the ground or the fixed world.
bool IsMoving(const engine::Collider& collider)
{
    const auto* body = collider.Object().GetComponentInParent<engine::RigidBody>();
    return body && body->Mass() > 0.0f && !body->IsKinematic();
}

/// The nearest fixed collider along the ray within `length`, skipping moving ones.
std::optional<engine::ColliderHit> FixedHit(engine::Vector3 from, engine::Vector3 direction, float length)
{
    float travelled = 0.0f;
    for (int i = 0; i <= kMaxSweepSkips && travelled < length; ++i)
    {
        auto hit = engine::Physics::Raycast(from, direction, length - travelled);
        if (!hit)
            return std::nullopt;
        const engine::Collider* collider = hit->collider.Get();
        if (!collider || !IsMoving(*collider))
        {
            hit->distance += travelled;
            return hit;
        }
        // Restart a little past the moving body's surface.
        const float step = hit->distance + 0.05f;
        from = from + direction * step;
        travelled += step;
    }
    return std::nullopt;
}

/// Where the camera rests: behind the target along its heading (level, whatever its pitch).
engine::Vector3 RestingPlace(const engine::SceneObject& target, float distance, float height)
{
    engine::Vector3 forward = target.Node().Forward();
    forward.y = 0.0f;
    forward = forward.SqrMagnitude() > 1e-6f ? forward.Normalized() : engine::Vector3::Forward();
    return target.Node().Position() - forward * distance + engine::Vector3::Up() * height;
}
} // namespace

engine::SceneObject* ChaseCamera::Target()
{
    if (!m_target)
        m_target = GetEngine().FindWithTag("Vehicle");
    return m_target.Get();
}

void ChaseCamera::SnapToTarget()
{
    if (engine::SceneObject* target = Target())
    {
        Node().SetPosition(RestingPlace(*target, distance, height));
        LookAtTarget(*target);
    }
}

void ChaseCamera::OnAfterFrame()
{
    // After the frame, so the truck's pose from this frame's physics steps is final.
    engine::SceneObject* target = Target();
    if (!target)
        return;
    const float dt = GetEngine().Time().deltaTime;
    const float follow = 1.0f - std::exp(-stiffness * dt);
    const engine::Vector3 eased =
        engine::Vector3::Lerp(Node().Position(), RestingPlace(*target, distance, height), follow);
    Node().SetPosition(KeepClear(*target, eased));
    LookAtTarget(*target);
}

engine::Vector3 ChaseCamera::KeepClear(const engine::SceneObject& target, engine::Vector3 wanted) const
{
    const engine::Vector3 pivot = target.Node().Position() + engine::Vector3::Up() * kPivotHeight;
    engine::Vector3 place = wanted;
    const engine::Vector3 offset = wanted - pivot;
    const float length = offset.Magnitude();
    if (length > 1e-3f)
    {
        const engine::Vector3 direction = offset / length;
        // The sweep reaches a clearance past the camera, so the near plane stays out of the surface too.
        if (const auto hit = FixedHit(pivot, direction, length + clearance))
            place = pivot + direction * std::max(0.0f, hit->distance - clearance);
    }
    // Straight down from high above: the ground (or a rail) under the camera, wherever it is.
    const engine::Vector3 above = place + engine::Vector3::Up() * kGroundProbe;
    if (const auto ground = FixedHit(above, engine::Vector3{0.0f, -1.0f, 0.0f}, kGroundProbe * 2.0f))
        place.y = std::max(place.y, ground->point.y + clearance);
    return place;
}

void ChaseCamera::LookAtTarget(const engine::SceneObject& target)
{
    const engine::Vector3 to = target.Node().Position() + engine::Vector3::Up() * kPivotHeight - Node().Position();
    const float flat = std::hypot(to.x, to.z);
    if (flat < 1e-3f && std::fabs(to.y) < 1e-3f)
        return;
    const float yaw = std::atan2(to.x, to.z) * kRadToDeg;
    // A positive pitch tips the forward axis down.
    const float pitch = std::atan2(-to.y, std::max(flat, 1e-3f)) * kRadToDeg;
    Node().SetRotation(engine::Quaternion::Euler(pitch, yaw, 0.0f));
}

} // namespace content
