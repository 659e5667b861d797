#pragma once

#include "platform/vehicle/WheeledBody.h"

namespace engine
{
class SceneObject;
} // namespace engine

namespace engine::vehicle
{

/// Gives `object` what a wheeled chassis rides on: a RigidBody with the chassis' mass, centre of
/// mass and damping, and a BoxCollider of its size and friction, each only when the object lacks
/// one (a body or collider already there keeps its own tuning). The body never sleeps either way.
void EnsureChassisBody(SceneObject& object, const ChassisSettings& chassis);

} // namespace engine::vehicle
