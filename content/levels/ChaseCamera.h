#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/SceneObject.h"

namespace content
{

/// Keeps its object (the level's camera) behind and above the player's truck, looking at it. The
/// truck is the object tagged "Vehicle", looked up again whenever the one followed is gone (the
/// truck is created after the camera). The camera eases after the truck so bumps do not shake it.
/// It never enters the fixed world: the line from the truck to the camera is swept against the
/// terrain and every collider that does not move, and where it meets one the camera comes in to
/// stay in front of it; it also keeps `clearance` above the ground below it. Coming in is
/// immediate (the player must never see the inside of a hill); going back out eases again.
class ChaseCamera : public engine::Component
{
public:
    /// Metres behind the truck.
    float distance = 20.0f;
    /// Metres above the truck.
    float height = 7.5f;
    /// How quickly the camera catches up, per second (higher is stiffer).
    float stiffness = 4.0f;
    /// Metres the camera keeps from the ground and from anything solid between it and the truck.
    float clearance = 0.8f;

    /// Moves the camera to its resting place behind the target at once.
    void SnapToTarget();

protected:
    void OnAfterFrame() override;

private:
    engine::SceneObject* Target();
    void LookAtTarget(const engine::SceneObject& target);
    /// `wanted` moved in towards the truck and up, so that it stays out of the fixed world.
    engine::Vector3 KeepClear(const engine::SceneObject& target, engine::Vector3 wanted) const;

    engine::Ref<engine::SceneObject> m_target;
};

} // namespace content
