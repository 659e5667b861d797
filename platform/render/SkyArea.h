#pragma once

#include "platform/engine/math/Vector2.h"
#include "platform/engine/math/Vector3.h"
#include "platform/render/Matrix4.h"

#include <optional>
#include <vector>

namespace engine
{

class HeightGrid;

/// Level ground known to hide the sky: a terrain's footprint (x and z from `low` to `high`) at its
/// lowest surface height, seen from an eye that stands over it and above its surface. A ray from
/// the eye that meets this rectangle has crossed the terrain's surface on the way, nearer than
/// the rectangle, so its pixel is the terrain's (or something nearer) wherever the rectangle lies
/// between the view's near and far planes.
struct SkyGround
{
    Vector2 low;  ///< smallest x and z
    Vector2 high; ///< largest x and z
    float height = 0.0f;
};

/// The ground under `eye` of the grid placed at `origin` whose drawn surface lies nowhere below
/// `lowest` (world height): none when the eye stands off the grid or less than `clearance`
/// metres above the samples around it (closer than that, the near plane may cut the surface
/// between the eye and the ground, leaving the pixel to the sky).
std::optional<SkyGround> GroundUnderEye(const HeightGrid& grid, Vector3 origin, float lowest, Vector3 eye,
                                        float clearance);

/// Triangles (three corners each, normalised device coordinates) that hold every pixel of a
/// `width` x `height` viewport seen through `projection * view` that `ground` may leave to the sky,
/// with a margin of a few pixels; none when the ground covers all of it. `nearDepth` and `farDepth`
/// are the view's clip planes. No value when the ground hides no part of the view that can be
/// told: the whole viewport is the sky's then.
std::optional<std::vector<Vector2>> SkyTriangles(const SkyGround& ground, const Matrix4& projection,
                                                 const Matrix4& view, float nearDepth, float farDepth,
                                                 int width, int height);

} // namespace engine
