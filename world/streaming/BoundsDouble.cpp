/*
 * Implements a double-precision box stored as centre and half-size, so the corners are worked out
 * afresh for each test or growth. The growth overloads all end in the one taking a float point,
 * which rebuilds the box through SetMinMax. Growing therefore brings the corners down to float
 * precision.
 */
#include "world/streaming/BoundsDouble.h"

namespace Veldra
{

BoundsDouble::BoundsDouble(const Vector3Double& center, const Vector3Double& size)
    : m_Center(center), m_Extents(size * 0.5)
{
}

BoundsDouble::BoundsDouble(const engine::Bounds& bounds) : BoundsDouble(bounds.center, bounds.Size()) {}

BoundsDoubleRef BoundsDouble::Clone() const
{
    // Filled field by field because the copy constructor is deleted.
    BoundsDoubleRef copy = MakeBoundsDouble();
    copy->m_Center = m_Center;
    copy->m_Extents = m_Extents;
    return copy;
}

void BoundsDouble::SetMinMax(const Vector3Double& min, const Vector3Double& max)
{
    // The centre is derived from the new extents, so they come first: min 2 and max 10 give
    // extents 4, then centre 6. Corners are not sorted; a min above max makes the extents
    // negative.
    m_Extents = (max - min) * 0.5;
    m_Center = min + m_Extents;
}

BoundsDouble::operator engine::Bounds() const
{
    return engine::Bounds(static_cast<engine::Vector3>(m_Center),
                          static_cast<engine::Vector3>(m_Extents * 2.0));
}

bool BoundsDouble::Intersects(const engine::Bounds& b) const
{
    const Vector3Double lo = min();
    const Vector3Double hi = max();
    const Vector3Double blo = b.Min();
    const Vector3Double bhi = b.Max();
    return lo.x <= bhi.x && hi.x >= blo.x && lo.y <= bhi.y && hi.y >= blo.y && lo.z <= bhi.z && hi.z >= blo.z;
}

bool BoundsDouble::Contains(const Vector3Double& p) const
{
    const Vector3Double lo = min();
    const Vector3Double hi = max();
    return lo.x <= p.x && p.x <= hi.x && lo.y <= p.y && p.y <= hi.y && lo.z <= p.z && p.z <= hi.z;
}

void BoundsDouble::Encapsulate(const engine::Vector3& point)
{
    // Rounding can move a limit: 16,777,217 becomes 16,777,216 here.
    const engine::Vector3 lo = min();
    const engine::Vector3 hi = max();
    // std::min and std::max return their first operand on a tie (and for a NaN point), so the box's
    // own limit is kept then.
    SetMinMax(engine::Vector3::Min(lo, point), engine::Vector3::Max(hi, point));
}

void BoundsDouble::Encapsulate(const engine::Bounds& bounds)
{
    Encapsulate(bounds.center - bounds.extents);
    Encapsulate(bounds.center + bounds.extents);
}

void BoundsDouble::Encapsulate(const Vector3Double& point)
{
    Encapsulate(static_cast<engine::Vector3>(point));
}

void BoundsDouble::Encapsulate(const BoundsDouble& bounds)
{
    Encapsulate(bounds.min());
    Encapsulate(bounds.max());
}

} // namespace Veldra
