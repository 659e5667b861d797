#pragma once

#include "platform/engine/math/Bounds.h"
#include "platform/engine/math/Vector3.h"
#include "world/streaming/Vector3Double.h"

#include <memory>
#include <utility>

namespace Veldra
{

class BoundsDouble;

/// How boxes are held: loaders, the loader manager and photo mode share one box object and change it
/// in place, so every owner keeps a reference and sees the others' changes.
using BoundsDoubleRef = std::shared_ptr<BoundsDouble>;

/// An axis-aligned double-precision box: centre and half-size, min = centre - extents,
/// max = centre + extents. It is an object with an identity rather than a value: it cannot be copied
/// by accident (a copy would silently stop seeing the other owners' changes); `Clone` makes a new,
/// unshared box on purpose.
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
    /// The float box's centre and size widened to double.
    explicit BoundsDouble(const engine::Bounds& bounds);

    BoundsDouble(const BoundsDouble&) = delete;
    BoundsDouble& operator=(const BoundsDouble&) = delete;

    /// A new box with this one's centre and extents, shared with nobody yet.
    BoundsDoubleRef Clone() const;

    /// Centre of the box.
    const Vector3Double& center() const { return m_Center; }
    /// Moves the box without changing its size.
    void center(const Vector3Double& value) { m_Center = value; }
    /// Half-size along each axis.
    const Vector3Double& extents() const { return m_Extents; }
    /// Sets the half-size along each axis, keeping the centre.
    void extents(const Vector3Double& value) { m_Extents = value; }
    /// Full size along each axis (extents * 2).
    Vector3Double size() const { return m_Extents * 2.0; }
    /// Sets the full size (stores value * 0.5 as the extents), keeping the centre.
    void size(const Vector3Double& value) { m_Extents = value * 0.5; }
    /// Lowest corner (centre - extents).
    Vector3Double min() const { return m_Center - m_Extents; }
    /// Moves the lowest corner, keeping the highest one.
    void min(const Vector3Double& value) { SetMinMax(value, max()); }
    /// Highest corner (centre + extents).
    Vector3Double max() const { return m_Center + m_Extents; }
    /// Moves the highest corner, keeping the lowest one.
    void max(const Vector3Double& value) { SetMinMax(min(), value); }
    /// Makes the box span `min` to `max`.
    void SetMinMax(const Vector3Double& min, const Vector3Double& max);

    /// The engine's float box: centre rounded to floats, size (extents * 2) rounded to floats. The two
    /// are rounded separately, so the float limits need not be the double limits rounded.
    explicit operator engine::Bounds() const;

    /// True when the boxes overlap on every axis; touching faces count. `b`'s limits are computed in
    /// floats and widened to double before comparing.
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
    /// Grows the box to hold `bounds`' min, then its max (read after the first growth, which matters
    /// when `bounds` is this box).
    void Encapsulate(const BoundsDouble& bounds);
};

/// A new box, shared by whoever is handed the reference; takes the arguments of a constructor.
template <typename... Args> BoundsDoubleRef MakeBoundsDouble(Args&&... args)
{
    return std::make_shared<BoundsDouble>(std::forward<Args>(args)...);
}

} // namespace Veldra
