/*
 * Measures how far a point is from an axis-aligned box and tells when such a box cannot be in
 * view.
 */
#include "platform/render/BoxTests.h"

#include <algorithm>
#include <iterator>

namespace engine
{

float DistanceToBox(Vector3 p, Vector3 lo, Vector3 hi)
{
    const Vector3 nearest = Vector3::Min(Vector3::Max(p, lo), hi);
    return Vector3::Distance(p, nearest);
}

bool BoxOutsideView(const Matrix4& viewProjection, Vector3 lo, Vector3 hi)
{
    int outside[6] = {0, 0, 0, 0, 0, 0};
    for (int corner = 0; corner < 8; ++corner)
    {
        // Bits 0, 1 and 2 choose hi over lo for x, y and z: corner 5 is (hi.x, lo.y, hi.z).
        const Vector3 p{corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, corner & 4 ? hi.z : lo.z};
        float clip[4];
        for (int row = 0; row < 4; ++row)
            clip[row] = viewProjection.At(row, 0) * p.x + viewProjection.At(row, 1) * p.y +
                        viewProjection.At(row, 2) * p.z + viewProjection.At(row, 3);
        for (int axis = 0; axis < 3; ++axis)
        {
            outside[axis * 2] += clip[axis] < -clip[3] ? 1 : 0;
            outside[axis * 2 + 1] += clip[axis] > clip[3] ? 1 : 0;
        }
    }
    // One plane must reject all eight corners; corners rejected by different planes may still span
    // the view.
    return std::any_of(std::begin(outside), std::end(outside), [](int n) { return n == 8; });
}

} // namespace engine
