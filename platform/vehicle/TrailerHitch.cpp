/*
 * Ties a trailer body to the towing body with one ball joint, whose validity in the world decides
 * whether anything is coupled. Couple creates the joint at the present gap, and Step then slides
 * the trailer-side point towards the real coupling point until they match. Both trailer-side
 * points are in trailer axes, so the gap does not depend on how the trailer moves meanwhile.
 */
#include "platform/vehicle/TrailerHitch.h"

#include "platform/engine/Log.h"
#include "platform/vehicle/Trailer.h"

#include <cmath>

namespace engine::vehicle
{

TrailerHitch::TrailerHitch(PhysicsWorld& world, BodyId towing, Vector3 localPoint,
                           const HitchSettings& settings)
    : m_world(world), m_towing(towing), m_localPoint(localPoint), m_settings(settings)
{
}

TrailerHitch::~TrailerHitch()
{
    // The joint belongs to the world, so it has to be removed here or it would outlive the hitch.
    Decouple();
}

Vector3 TrailerHitch::WorldPoint() const
{
    return m_world.GetPosition(m_towing) + m_world.GetRotation(m_towing) * m_localPoint;
}

bool TrailerHitch::IsInReach(const Trailer& trailer) const
{
    if (IsCoupled() || !m_world.IsValid(m_towing) || !trailer.IsValid())
        return false;
    return Vector3::Distance(WorldPoint(), trailer.HitchWorldPoint()) <= m_settings.reach;
}

Trailer* TrailerHitch::FindTrailerInReach(std::span<Trailer* const> candidates) const
{
    Trailer* nearest = nullptr;
    float nearestDistance = 0.0f;
    for (Trailer* trailer : candidates)
    {
        if (!trailer || !IsInReach(*trailer))
            continue;
        const float distance = Vector3::Distance(WorldPoint(), trailer->HitchWorldPoint());
        // The strict comparison keeps the earlier candidate when two are equally far away.
        if (!nearest || distance < nearestDistance)
        {
            nearest = trailer;
            nearestDistance = distance;
        }
    }
    return nearest;
}

bool TrailerHitch::Couple(Trailer& trailer)
{
    if (!IsInReach(trailer))
        return false;
    // The joint starts where the two points are now and closes the gap over the next steps; a
    // joint created with the full gap would yank tonnes of trailer across it in a single step.
    const Vector3 offset = WorldPoint() - trailer.Position();
    // The inverse rotation turns the world offset into trailer axes, which makes this joint point
    // coincide with the truck's coupling point at this moment.
    m_trailerCurrent = trailer.Rotation().Inverse() * offset;
    m_trailerTarget = trailer.HitchPoint();
    m_joint = m_world.AddBallJoint(m_towing, m_localPoint, trailer.Body(), m_trailerCurrent);
    if (!m_joint.IsSet())
        return false;
    m_trailer = trailer.Body();
    return true;
}

void TrailerHitch::Decouple()
{
    // The joint may already have gone together with one of the bodies; the ids are cleared either
    // way.
    if (m_world.IsValid(m_joint))
        m_world.RemoveJoint(m_joint);
    m_joint = {};
    m_trailer = {};
}

bool TrailerHitch::ToggleCoupling(std::span<Trailer* const> candidates)
{
    if (IsCoupled())
    {
        Decouple();
        return false;
    }
    Trailer* trailer = FindTrailerInReach(candidates);
    return trailer && Couple(*trailer);
}

bool TrailerHitch::IsCoupled() const
{
    return m_world.IsValid(m_joint);
}

BodyId TrailerHitch::CoupledTrailer() const
{
    // The stored body id can be left over from a joint that has since vanished, so it is returned
    // only while the joint is valid.
    return IsCoupled() ? m_trailer : BodyId{};
}

void TrailerHitch::Step(float dt)
{
    if (!IsCoupled() || !std::isfinite(dt) || dt <= 0.0f)
        return;
    const Vector3 gap = m_trailerTarget - m_trailerCurrent;
    const float length = gap.Magnitude();
    // This is reached once the gap is closed, and it also keeps the division by length below
    // defined.
    if (length == 0.0f)
        return;
    const float step = m_settings.drawInSpeed * dt;
    // At 1 m/s and a step of 0.02 s the point moves 0.02 m, so a gap of 1.5 m takes about 75
    // steps. The final step copies the target exactly, which makes the next gap 0.
    m_trailerCurrent = length <= step ? m_trailerTarget : m_trailerCurrent + gap * (step / length);
    m_world.SetBallJointPoints(m_joint, m_localPoint, m_trailerCurrent);
}

} // namespace engine::vehicle
