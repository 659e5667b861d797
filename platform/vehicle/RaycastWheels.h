#pragma once

#include "platform/engine/math/Vector3.h"
#include "platform/vehicle/WheeledBody.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <memory>
#include <vector>

namespace engine::vehicle
{

/// Puts raycast wheels under a chassis body of the physics library: two wheels per axle, left
/// before right, with the suspension and tyres of `wheels`. Mount points in `axles` are relative to
/// the box centre, `centerOfMass` is the body's centre of mass relative to that centre (body axes).
/// The vehicle casts its rays through `raycaster` and is not yet part of any world; both the body
/// and the raycaster must outlive it. Only sources that talk to the physics library use this.
std::unique_ptr<btRaycastVehicle> MountRaycastWheels(btRigidBody& chassis, btVehicleRaycaster& raycaster,
                                                     Vector3 centerOfMass, const WheelSettings& wheels,
                                                     const std::vector<AxleSettings>& axles);

} // namespace engine::vehicle
