#pragma once

#include "platform/engine/math/Bounds.h"
#include "platform/engine/math/Vector3.h"
#include "world/streaming/Vector3Double.h"

#include <memory>

namespace Veldra
{

/// An axis-aligned double-precision box: centre and half-size, min = centre - extents,
/// max = centre + extents. Loaders and the loader manager share one box and change it in place, so it
/// is normally held through a BoundsDoubleRef; it also copies as a plain value.
class BoundsDouble
{
public:
    /// Centre of the box, world units.
    Vector3Double m_Center;
    /// Half the size along each axis, world units; may be zero.
    Vector3Double m_Extents;

    /// Centre (0, 0, 0), extents (0, 0, 0).
    BoundsDouble() = default;
    /// A box from its centre and its full size (extents = size * 0.5).
    BoundsDouble(const Vector3Double& center, const Vector3Double& size);

    /// Centre of the box.
    const Vector3Double& Center() const { return m_Center; }
    /// Moves the box without changing its size.
    void SetCenter(const Vector3Double& value) { m_Center = value; }
    /// Half-size along each axis.
    const Vector3Double& Extents() const { return m_Extents; }
    /// Sets the half-size along each axis.
    void SetExtents(const Vector3Double& value) { m_Extents = value; }
    /// Full size along each axis (extents * 2).
    Vector3Double Size() const { return m_Extents * 2.0; }
    /// Sets the full size; stores value * 0.5 as the extents and keeps the centre.
    void SetSize(const Vector3Double& value) { m_Extents = value * 0.5; }
    /// Lowest corner (centre - extents).
    Vector3Double Min() const { return m_Center - m_Extents; }
    /// Moves the lowest corner, keeping the highest one.
    void SetMin(const Vector3Double& value) { SetMinMax(value, Max()); }
    /// Highest corner (centre + extents).
    Vector3Double Max() const { return m_Center + m_Extents; }
    /// Moves the highest corner, keeping the lowest one.
    void SetMax(const Vector3Double& value) { SetMinMax(Min(), value); }
    /// Makes the box span `min` to `max`.
    void SetMinMax(const Vector3Double& min, const Vector3Double& max);

    /// The engine's float box: centre and size each rounded to the nearest float.
    engine::Bounds ToBounds() const;
    /// Same as ToBounds, for code that hands the box straight to the engine.
    explicit operator engine::Bounds() const { return ToBounds(); }
    /// A box with the float box's centre and size widened to double.
    static BoundsDouble FromBounds(const engine::Bounds& bounds);

    /// True when the boxes overlap on every axis; touching faces count. `b`'s float limits are
    /// widened to double before comparing.
    bool Intersects(const engine::Bounds& b) const;
    /// True when `p` lies inside or on a face or corner.
    bool Contains(const Vector3Double& p) const;

    /// Grows the box to hold `point`. The growth is computed in floats: the box's limits are rounded
    /// to floats first, even when the point already lies inside.
    void Encapsulate(const engine::Vector3& point);
    /// Grows the box to hold both float corners of `bounds`.
    void Encapsulate(const engine::Bounds& bounds);
    /// Grows the box to hold `point` rounded to floats.
    void Encapsulate(const Vector3Double& point);
    /// Grows the box to hold `bounds`' min, then its max (read after the first growth).
    void Encapsulate(const BoundsDouble& bounds);

    bool operator==(const BoundsDouble&) const = default;
};

/// A box shared by several owners, who all see its changes.
using BoundsDoubleRef = std::shared_ptr<BoundsDouble>;

/// A fresh shared box with centre (0, 0, 0) and extents (0, 0, 0).
inline BoundsDoubleRef MakeBoundsDouble()
{
    return std::make_shared<BoundsDouble>();
}

/// A fresh shared box from its centre and full size.
inline BoundsDoubleRef MakeBoundsDouble(const Vector3Double& center, const Vector3Double& size)
{
    return std::make_shared<BoundsDouble>(center, size);
}

/// A fresh shared box holding a copy of `bounds`.
inline BoundsDoubleRef MakeBoundsDouble(const BoundsDouble& bounds)
{
    return std::make_shared<BoundsDouble>(bounds);
}

} // namespace Veldra
