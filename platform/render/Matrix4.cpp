/*
 * Builds the transforms that take a point from object to world to view to clip space, and the
 * algebra to combine and undo them. A new Matrix4 starts as identity, so most builders set only
 * the elements that differ and leave the bottom row at 0, 0, 0, 1. Perspective is the exception:
 * it clears the matrix first and uses the bottom row to put depth into w, which TransformPoint
 * divides by.
 */
#include "platform/render/Matrix4.h"

#include <cmath>

namespace engine
{

// Each of the first three columns is where a unit axis ends up after scaling and rotating, and the
// fourth is the position. A zero scale makes a zero column, and Inverse then returns identity.
Matrix4 Matrix4::FromTransform(Vector3 position, Quaternion rotation, Vector3 scale)
{
    const Vector3 axes[3] = {rotation * Vector3::Right() * scale.x, rotation * Vector3::Up() * scale.y,
                             rotation * Vector3::Forward() * scale.z};
    Matrix4 result;
    for (int column = 0; column < 3; ++column)
    {
        result.At(0, column) = axes[column].x;
        result.At(1, column) = axes[column].y;
        result.At(2, column) = axes[column].z;
    }
    result.At(0, 3) = position.x;
    result.At(1, 3) = position.y;
    result.At(2, 3) = position.z;
    return result;
}

// Inverts the eye's placement without a general inverse: the rows hold the rotation's transpose,
// and the last column moves the eye to the origin. This needs a unit rotation. For an unrotated
// eye at (0, 0, 5), the point (0, 0, 7) gets z = -7 + 5 = -2, which is in front.
Matrix4 Matrix4::View(Vector3 position, Quaternion rotation)
{
    // Rows are the eye's axes; forward is negated because OpenGL's eye looks down -z.
    const Vector3 rows[3] = {rotation * Vector3::Right(), rotation * Vector3::Up(),
                             -(rotation * Vector3::Forward())};
    Matrix4 result;
    for (int row = 0; row < 3; ++row)
    {
        result.At(row, 0) = rows[row].x;
        result.At(row, 1) = rows[row].y;
        result.At(row, 2) = rows[row].z;
        result.At(row, 3) = -Vector3::Dot(rows[row], position);
    }
    return result;
}

Matrix4 Matrix4::ViewAlong(Vector3 position, Vector3 forward)
{
    // Within about 8 degrees of vertical, the cross product with world up would shrink towards
    // zero and normalise badly, so world forward takes its place.
    const Vector3 helper = std::abs(forward.y) > 0.99f ? Vector3::Forward() : Vector3::Up();
    const Vector3 right = Vector3::Cross(helper, forward).Normalized();
    // Needs no normalising, since forward and right are perpendicular unit vectors.
    const Vector3 up = Vector3::Cross(forward, right);
    const Vector3 rows[3] = {right, up, -forward};
    Matrix4 result;
    for (int row = 0; row < 3; ++row)
    {
        result.At(row, 0) = rows[row].x;
        result.At(row, 1) = rows[row].y;
        result.At(row, 2) = rows[row].z;
        result.At(row, 3) = -Vector3::Dot(rows[row], position);
    }
    return result;
}

// Maps each range to -1..1, so the two ends of a pair must differ. With planes 1 and 101, the z
// terms are -0.02 and -1.02: z = -1 gives -1 and z = -101 gives 1.
Matrix4 Matrix4::Orthographic(float left, float right, float bottom, float top, float nearPlane, float farPlane)
{
    Matrix4 result;
    result.At(0, 0) = 2.0f / (right - left);
    result.At(1, 1) = 2.0f / (top - bottom);
    result.At(2, 2) = -2.0f / (farPlane - nearPlane);
    result.At(0, 3) = -(right + left) / (right - left);
    result.At(1, 3) = -(top + bottom) / (top - bottom);
    result.At(2, 3) = -(farPlane + nearPlane) / (farPlane - nearPlane);
    return result;
}

Matrix4 Matrix4::Perspective(float fieldOfViewDegrees, float aspect, float nearPlane, float farPlane)
{
    const float f = 1.0f / std::tan(fieldOfViewDegrees * Quaternion::kDegToRad * 0.5f);
    Matrix4 result;
    // Identity's 1 in the last corner would otherwise be added to w, which has to be -z alone.
    result.m.fill(0.0f);
    result.At(0, 0) = f / aspect;
    result.At(1, 1) = f;
    // With planes 1 and 3 the two z terms are -2 and -3. At z = -1 that gives -1 / 1 = -1, and at
    // z = -3 it gives 3 / 3 = 1.
    result.At(2, 2) = (farPlane + nearPlane) / (nearPlane - farPlane);
    result.At(2, 3) = 2.0f * farPlane * nearPlane / (nearPlane - farPlane);
    result.At(3, 2) = -1.0f;
    return result;
}

Matrix4 Matrix4::operator*(const Matrix4& other) const
{
    Matrix4 result;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
        {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += At(row, k) * other.At(k, column);
            result.At(row, column) = sum;
        }
    return result;
}

Vector3 Matrix4::TransformPoint(Vector3 p) const
{
    const float x = At(0, 0) * p.x + At(0, 1) * p.y + At(0, 2) * p.z + At(0, 3);
    const float y = At(1, 0) * p.x + At(1, 1) * p.y + At(1, 2) * p.z + At(1, 3);
    const float z = At(2, 0) * p.x + At(2, 1) * p.y + At(2, 2) * p.z + At(2, 3);
    const float w = At(3, 0) * p.x + At(3, 1) * p.y + At(3, 2) * p.z + At(3, 3);
    // With w near zero the undivided point comes back. A negative w, as for a point behind a
    // perspective eye, is still divided, which mirrors x and y.
    return std::abs(w) > 1e-12f ? Vector3{x / w, y / w, z / w} : Vector3{x, y, z};
}

Matrix4 Matrix4::Inverse() const
{
    // Gauss-Jordan elimination with partial pivoting, in double for headroom on projections.
    double a[4][8];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
        {
            a[r][c] = At(r, c);
            a[r][c + 4] = r == c ? 1.0 : 0.0;
        }
    for (int c = 0; c < 4; ++c)
    {
        // Taking the largest remaining entry as pivot avoids dividing by a zero or tiny diagonal,
        // which would magnify rounding errors.
        int pivot = c;
        for (int r = c + 1; r < 4; ++r)
            if (std::abs(a[r][c]) > std::abs(a[pivot][c]))
                pivot = r;
        // Callers cannot tell this result from the true inverse of an identity matrix.
        if (std::abs(a[pivot][c]) < 1e-20)
            return Identity();
        for (int k = 0; k < 8; ++k)
            std::swap(a[c][k], a[pivot][k]);
        const double scale = 1.0 / a[c][c];
        for (int k = 0; k < 8; ++k)
            a[c][k] *= scale;
        for (int r = 0; r < 4; ++r)
            if (r != c && a[r][c] != 0.0)
            {
                // Copied first because the loop overwrites a[r][c] with zero at k = c.
                const double factor = a[r][c];
                for (int k = 0; k < 8; ++k)
                    a[r][k] -= factor * a[c][k];
            }
    }
    Matrix4 result;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            result.At(r, c) = static_cast<float>(a[r][c + 4]);
    return result;
}

Matrix4 Matrix4::Transposed() const
{
    Matrix4 result;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            result.At(r, c) = At(c, r);
    return result;
}

// Used on a view matrix, this keeps the rotation only, so the eye's position no longer matters.
Matrix4 Matrix4::WithoutTranslation() const
{
    Matrix4 result = *this;
    result.At(0, 3) = 0.0f;
    result.At(1, 3) = 0.0f;
    result.At(2, 3) = 0.0f;
    return result;
}

} // namespace engine
