#pragma once

#include "platform/engine/math/Vector3.h"

#include <cmath>

namespace engine
{

/// A unit rotation quaternion (x, y, z, w).
struct Quaternion
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr bool operator==(const Quaternion&) const = default;

    static constexpr Quaternion Identity() { return {}; }

    /// Rotation of `degrees` about the unit `axis`.
    static Quaternion AngleAxis(float degrees, Vector3 axis)
    {
        const float half = degrees * 0.5f * kDegToRad;
        const float s = std::sin(half);
        const Vector3 a = axis.Normalized();
        return {a.x * s, a.y * s, a.z * s, std::cos(half)};
    }

    /// Rotation from Euler angles in degrees, applied z, then x, then y (roll, pitch, yaw).
    static Quaternion Euler(float pitch, float yaw, float roll)
    {
        return AngleAxis(yaw, Vector3::Up()) * AngleAxis(pitch, Vector3::Right()) *
               AngleAxis(roll, Vector3::Forward());
    }

    constexpr Quaternion operator*(Quaternion o) const
    {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
                w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
    }

    /// Rotates a vector.
    constexpr Vector3 operator*(Vector3 v) const
    {
        const Vector3 u{x, y, z};
        const Vector3 t = Vector3::Cross(u, v) * 2.0f;
        return v + t * w + Vector3::Cross(u, t);
    }

    constexpr Quaternion Inverse() const { return {-x, -y, -z, w}; }

    /// Heading about the up axis in degrees, 0..360, 0 looking along +z.
    float Yaw() const
    {
        const Vector3 f = *this * Vector3::Forward();
        float deg = std::atan2(f.x, f.z) / kDegToRad;
        return deg < 0 ? deg + 360.0f : deg;
    }

    static constexpr float kDegToRad = 3.14159265358979f / 180.0f;
};

} // namespace engine
