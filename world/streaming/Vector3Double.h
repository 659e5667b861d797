#pragma once

#include "platform/engine/math/Vector3.h"

#include <cmath>
#include <concepts>

namespace Veldra
{

/// A double-precision world position or offset (y is up). The streamed world is larger than floats
/// resolve to the centimetre, so positions stay in doubles and become floats only at the engine's edge.
struct Vector3Double
{
    /// Declared for callers that compare with a tolerance; no operation here uses it.
    static constexpr float kEpsilon = 1e-05f;

    /// World x.
    double x = 0.0;
    /// World y (up).
    double y = 0.0;
    /// World z.
    double z = 0.0;

    /// The origin.
    constexpr Vector3Double() = default;
    /// The three components unchanged.
    constexpr Vector3Double(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}
    /// A horizontal pair with z = 0.
    constexpr Vector3Double(double x_, double y_) : x(x_), y(y_), z(0.0) {}
    /// Each float component widened. A template so that integer or mixed arguments pick the double form
    /// instead of being ambiguous.
    template <std::same_as<float> F> constexpr Vector3Double(F x_, F y_, F z_) : x(x_), y(y_), z(z_) {}
    /// Each component of an engine vector widened (implicit on purpose: widening loses nothing).
    constexpr Vector3Double(engine::Vector3 v) : x(v.x), y(v.y), z(v.z) {}

    /// Each component rounded to the nearest float; implicit, as every engine call takes floats.
    constexpr operator engine::Vector3() const
    {
        return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
    }

    constexpr Vector3Double operator+(const Vector3Double& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3Double operator-(const Vector3Double& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3Double operator-() const { return {-x, -y, -z}; }
    constexpr Vector3Double operator*(double s) const { return {x * s, y * s, z * s}; }
    /// Divides each component; division by zero gives infinities or NaN and raises nothing.
    constexpr Vector3Double operator/(double s) const { return {x / s, y / s, z / s}; }

    /// Euclidean length, computed in double.
    double magnitude() const { return std::sqrt(x * x + y * y + z * z); }

    /// (0, 0, 0).
    static constexpr Vector3Double zero() { return {0.0, 0.0, 0.0}; }
};

constexpr Vector3Double operator*(double s, const Vector3Double& v)
{
    return v * s;
}

} // namespace Veldra
