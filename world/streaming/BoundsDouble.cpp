#include "world/streaming/BoundsDouble.h"

namespace Veldra
{

BoundsDouble::BoundsDouble(const Vector3Double& center, const Vector3Double& size)
    : m_Center(center), m_Extents(size * 0.5)
{
}

void BoundsDouble::SetMinMax(const Vector3Double& min, const Vector3Double& max)
{
    m_Extents = (max - min) * 0.5;
    m_Center = min + m_Extents;
}

engine::Bounds BoundsDouble::ToBounds() const
{
    // Centre and size are rounded separately, so the float box's limits need not be the double
    // limits rounded.
    return engine::Bounds(static_cast<engine::Vector3>(m_Center), static_cast<engine::Vector3>(m_Extents * 2.0));
}

BoundsDouble BoundsDouble::FromBounds(const engine::Bounds& bounds)
{
    return BoundsDouble(Vector3Double(bounds.center), Vector3Double(bounds.Size()));
}

bool BoundsDouble::Intersects(const engine::Bounds& b) const
{
    const Vector3Double lo = Min();
    const Vector3Double hi = Max();
    const Vector3Double blo = b.Min();
    const Vector3Double bhi = b.Max();
    return lo.x <= bhi.x && hi.x >= blo.x && lo.y <= bhi.y && hi.y >= blo.y && lo.z <= bhi.z && hi.z >= blo.z;
}

bool BoundsDouble::Contains(const Vector3Double& p) const
{
    const Vector3Double lo = Min();
    const Vector3Double hi = Max();
    return lo.x <= p.x && p.x <= hi.x && lo.y <= p.y && p.y <= hi.y && lo.z <= p.z && p.z <= hi.z;
}

void BoundsDouble::Encapsulate(const engine::Vector3& point)
{
    const engine::Vector3 lo = Min();
    const engine::Vector3 hi = Max();
    // On a tie (and for a NaN point) the box's own limit is kept.
    const engine::Vector3 newLo = engine::Vector3::Min(lo, point);
    const engine::Vector3 newHi = engine::Vector3::Max(hi, point);
    SetMinMax(newLo, newHi);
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
    Encapsulate(bounds.Min());
    Encapsulate(bounds.Max());
}

} // namespace Veldra
