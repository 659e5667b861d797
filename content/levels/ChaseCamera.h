#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/SceneObject.h"

namespace content
{

/// Keeps its object (the level's camera) behind and above the player's truck, looking at it. The
/// truck is the object tagged "Vehicle", looked up again whenever the one followed is gone (the
/// truck is created after the camera). The camera eases after the truck so bumps do not shake it.
class ChaseCamera : public engine::Component
{
public:
    /// Metres behind the truck.
    float distance = 20.0f;
    /// Metres above the truck.
    float height = 7.5f;
    /// How quickly the camera catches up, per second (higher is stiffer).
    float stiffness = 4.0f;

    /// Moves the camera to its resting place behind the target at once.
    void SnapToTarget();

protected:
    void OnAfterFrame() override;

private:
    engine::SceneObject* Target();
    void LookAtTarget(const engine::SceneObject& target);

    engine::Ref<engine::SceneObject> m_target;
};

} // namespace content
