#include "content/levels/ChaseCamera.h"

#include "platform/engine/Engine.h"
#include "platform/engine/math/Quaternion.h"

#include <algorithm>
#include <cmath>

namespace content
{
namespace
{
constexpr float kRadToDeg = 57.2957795f;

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
    Node().SetPosition(
        engine::Vector3::Lerp(Node().Position(), RestingPlace(*target, distance, height), follow));
    LookAtTarget(*target);
}

void ChaseCamera::LookAtTarget(const engine::SceneObject& target)
{
    const engine::Vector3 to = target.Node().Position() + engine::Vector3::Up() * 1.5f - Node().Position();
    const float flat = std::hypot(to.x, to.z);
    if (flat < 1e-3f && std::fabs(to.y) < 1e-3f)
        return;
    const float yaw = std::atan2(to.x, to.z) * kRadToDeg;
    // A positive pitch tips the forward axis down.
    const float pitch = std::atan2(-to.y, std::max(flat, 1e-3f)) * kRadToDeg;
    Node().SetRotation(engine::Quaternion::Euler(pitch, yaw, 0.0f));
}

} // namespace content
