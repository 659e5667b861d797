/*
 * Pairs a member with its object at enrolment, a null member giving two empty handles, and
 * compares by member alone.
 */
#include "world/streaming/origin/EnrolledMember.h"

#include "platform/engine/SceneObject.h"
#include "world/streaming/origin/FloatingPointFixMember.h"

namespace Veldra
{

EnrolledMember::EnrolledMember(FloatingPointFixMember* enrolled)
    : member(enrolled), object(enrolled ? &enrolled->Object() : nullptr)
{
}

bool EnrolledMember::operator==(const FloatingPointFixMember* other) const
{
    return member.Get() == other;
}

} // namespace Veldra
