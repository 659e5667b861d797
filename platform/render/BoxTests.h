#pragma once

#include "platform/engine/math/Vector3.h"
#include "platform/render/Matrix4.h"

namespace engine
{

/// Distance in metres from `p` to the nearest point of the axis-aligned box [lo, hi]; 0 inside.
float DistanceToBox(Vector3 p, Vector3 lo, Vector3 hi);

/// True when the box [lo, hi] lies wholly outside the view of `viewProjection`: all eight corners
/// beyond one clip plane. Boxes that straddle a corner of the view may be kept although hidden.
bool BoxOutsideView(const Matrix4& viewProjection, Vector3 lo, Vector3 hi);

} // namespace engine
