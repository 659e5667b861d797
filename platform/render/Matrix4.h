#pragma once

#include "platform/engine/math/Quaternion.h"
#include "platform/engine/math/Vector3.h"

#include <array>

namespace engine
{

/// A 4 x 4 float matrix in OpenGL's column-major layout (element (row, column) at column * 4 + row),
/// acting on column vectors: `a * b` applies b first.
struct Matrix4
{
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Matrix4 Identity() { return {}; }
    /// Translation, rotation and scale, applied scale first.
    static Matrix4 FromTransform(Vector3 position, Quaternion rotation, Vector3 scale);
    /// World to view space of an eye at `position` looking along the rotation's forward (+z) axis,
    /// with OpenGL's view conventions (the eye looks down view-space -z, +y up).
    static Matrix4 View(Vector3 position, Quaternion rotation);
    /// World to view space of an eye at `position` looking along the unit direction `forward`, the
    /// view's up as close to world up as the direction allows.
    static Matrix4 ViewAlong(Vector3 position, Vector3 forward);
    /// OpenGL orthographic projection of the view-space box [left, right] x [bottom, top] x
    /// [-farPlane, -nearPlane].
    static Matrix4 Orthographic(float left, float right, float bottom, float top, float nearPlane, float farPlane);
    /// OpenGL perspective projection: vertical field of view in degrees, width / height, clip planes.
    static Matrix4 Perspective(float fieldOfViewDegrees, float aspect, float nearPlane, float farPlane);

    float& At(int row, int column) { return m[static_cast<std::size_t>(column * 4 + row)]; }
    float At(int row, int column) const { return m[static_cast<std::size_t>(column * 4 + row)]; }

    Matrix4 operator*(const Matrix4& other) const;
    /// The point `p` (w = 1) after this matrix and the division by w.
    Vector3 TransformPoint(Vector3 p) const;
    /// The general inverse; identity when the matrix is singular.
    Matrix4 Inverse() const;
    Matrix4 Transposed() const;
    /// The same matrix without its translation (a direction-only copy).
    Matrix4 WithoutTranslation() const;
};

} // namespace engine
