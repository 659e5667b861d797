/*
 * Ties a component's enable and destroy hooks to the shared FloatingPointFix instance, and does
 * nothing when there is none.
 */
#include "world/streaming/origin/FloatingPointFixMember.h"

#include "world/streaming/origin/FloatingPointFix.h"

namespace Veldra
{

void FloatingPointFixMember::OnEnabled()
{
    if (FloatingPointFix* fix = FloatingPointFix::Instance())
        fix->AddMember(this);
}

void FloatingPointFixMember::OnDestroyed()
{
    if (FloatingPointFix::IsActive())
        FloatingPointFix::Instance()->RemoveMember(this);
}

} // namespace Veldra
