/*
 * Does component-wise arithmetic on three floats, passed and returned by value. The compound
 * assignments store the result of the matching binary operator, and Distance and Normalized both
 * get their length from Magnitude, so those three are not constexpr.
 */
#pragma once

#include <algorithm>
#include <cmath>

namespace engine
{

/// A 3-float vector: world positions (y is up), directions, scales and colours without alpha.
struct Vector3
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(Vector3 o) { return *this = *this + o; }
    Vector3& operator-=(Vector3 o) { return *this = *this - o; }
    Vector3& operator*=(float s) { return *this = *this * s; }
    // Compares exactly, with no tolerance, so results that differ only by rounding are unequal,
    // and a vector holding NaN does not equal itself.
    constexpr bool operator==(const Vector3&) const = default;

    /// Euclidean length.
    float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
    /// Unit vector in the same direction; zero for a (near) zero vector.
    Vector3 Normalized() const
    {
        const float m = Magnitude();
        // The threshold keeps the division away from zero: a length of 0.000001 gives (0, 0, 0),
        // not a unit vector. A NaN length also fails the test and gives zero.
        return m > 1e-5f ? *this / m : Vector3{};
    }

    static constexpr Vector3 Zero() { return {0, 0, 0}; }
    static constexpr Vector3 One() { return {1, 1, 1}; }
    static constexpr Vector3 Up() { return {0, 1, 0}; }
    static constexpr Vector3 Forward() { return {0, 0, 1}; }
    static constexpr Vector3 Right() { return {1, 0, 0}; }

    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Order matters, as swapping the arguments flips the sign: Cross(Right(), Up()) is (0, 0, 1),
    // which is Forward().
    static constexpr Vector3 Cross(Vector3 a, Vector3 b)
    {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
    // `t` is not clamped, so values outside 0..1 extrapolate: from 0 to 10, t = 1.5 gives 15.
    static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    // Works per axis, so the result may be neither input: (1, 5, 0) and (3, 2, 0) give (1, 2, 0).
    static constexpr Vector3 Min(Vector3 a, Vector3 b)
    {
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
    }
    static constexpr Vector3 Max(Vector3 a, Vector3 b)
    {
        return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
    }
};

// The member operator needs the vector on the left; this one accepts the scalar first.
constexpr Vector3 operator*(float s, Vector3 v)
{
    return v * s;
}

} // namespace engine
