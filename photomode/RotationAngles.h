#pragma once

#include "platform/engine/math/Quaternion.h"
#include "platform/engine/math/Vector3.h"

namespace Veldra
{

/// The Euler angles in degrees (x pitch, y yaw, z roll, each 0..360) that Quaternion::Euler turns
/// back into `rotation`.
engine::Vector3 RotationAngles(const engine::Quaternion& rotation);

/// An angle in degrees brought into -180..180.
float SignedAngle(float degrees);

} // namespace Veldra
