/*
 * Plain value arithmetic on two floats: the operators return new vectors, the compound ones assign
 * through them, and Distance is the Magnitude of a difference.
 */
#pragma once

#include <cmath>

namespace engine
{

/// A 2-float vector: screen positions, UI sizes, and horizontal (x, z) world positions.
struct Vector2
{
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    // No check for zero: dividing by 0 gives infinities, or NaN for a component that is 0 itself.
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    Vector2& operator+=(Vector2 o) { return *this = *this + o; }
    Vector2& operator-=(Vector2 o) { return *this = *this - o; }
    // Exact comparison without tolerance, so results of rounding may differ and a NaN component
    // equals nothing.
    constexpr bool operator==(const Vector2&) const = default;

    /// Euclidean length.
    float Magnitude() const { return std::sqrt(x * x + y * y); }
    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
};

constexpr Vector2 operator*(float s, Vector2 v)
{
    return v * s;
}

} // namespace engine
