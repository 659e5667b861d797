#pragma once

#include "platform/engine/Component.h"

namespace Veldra
{

/// Marks its object to be moved with every shift of the floating origin: enrolled when enabled,
/// taken off the list when destroyed (a member destroyed while no floating origin is around stays
/// listed until the next shift drops it).
class FloatingPointFixMember : public engine::Component
{
protected:
    void OnEnabled() override;
    void OnDestroyed() override;
};

} // namespace Veldra
