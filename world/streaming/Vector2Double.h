#pragma once

namespace Veldra
{

/// A double-precision 2D value (authoring tools: map positions and sizes).
struct Vector2Double
{
    /// First component.
    double x = 0.0;
    /// Second component.
    double y = 0.0;

    /// (0, 0).
    constexpr Vector2Double() = default;
    /// The two components unchanged.
    constexpr Vector2Double(double x_, double y_) : x(x_), y(y_) {}
};

} // namespace Veldra
