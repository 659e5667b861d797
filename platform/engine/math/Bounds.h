#pragma once

#include "platform/engine/math/Vector3.h"

namespace engine
{

/// An axis-aligned float box: centre and half-size; min = centre - extents, max = centre + extents.
struct Bounds
{
    Vector3 center;
    Vector3 extents;

    constexpr Bounds() = default;
    /// A box from its centre and its full size.
    constexpr Bounds(Vector3 center_, Vector3 size) : center(center_), extents(size * 0.5f) {}

    constexpr Vector3 Min() const { return center - extents; }
    constexpr Vector3 Max() const { return center + extents; }
    constexpr Vector3 Size() const { return extents * 2.0f; }
    void SetMinMax(Vector3 min, Vector3 max)
    {
        extents = (max - min) * 0.5f;
        center = min + extents;
    }
    /// Grows the box to hold `p`.
    void Encapsulate(Vector3 p) { SetMinMax(Vector3::Min(Min(), p), Vector3::Max(Max(), p)); }
    /// True when `p` lies inside or on a face.
    constexpr bool Contains(Vector3 p) const
    {
        const Vector3 lo = Min(), hi = Max();
        return lo.x <= p.x && p.x <= hi.x && lo.y <= p.y && p.y <= hi.y && lo.z <= p.z && p.z <= hi.z;
    }
    /// True when the boxes overlap or touch.
    constexpr bool Intersects(const Bounds& b) const
    {
        const Vector3 lo = Min(), hi = Max(), blo = b.Min(), bhi = b.Max();
        return lo.x <= bhi.x && hi.x >= blo.x && lo.y <= bhi.y && hi.y >= blo.y && lo.z <= bhi.z &&
               hi.z >= blo.z;
    }
    constexpr bool operator==(const Bounds&) const = default;
};

} // namespace engine
