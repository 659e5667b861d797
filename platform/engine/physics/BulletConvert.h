#pragma once

#include "platform/engine/math/Quaternion.h"
#include "platform/engine/math/Vector3.h"

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btVector3.h>

namespace engine
{

// Both sides use y up, x right and z forward with the same component order, so the conversions are
// plain copies. Only sources that talk to the physics library include this header.

/// Engine vector to physics-library vector.
inline btVector3 ToBullet(Vector3 v)
{
    return {v.x, v.y, v.z};
}
/// Physics-library vector to engine vector.
inline Vector3 FromBullet(const btVector3& v)
{
    return {v.x(), v.y(), v.z()};
}
/// Engine rotation to physics-library rotation.
inline btQuaternion ToBullet(Quaternion q)
{
    return {q.x, q.y, q.z, q.w};
}
/// Physics-library rotation to engine rotation.
inline Quaternion FromBullet(const btQuaternion& q)
{
    return {q.x(), q.y(), q.z(), q.w()};
}

} // namespace engine
