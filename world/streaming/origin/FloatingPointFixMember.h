#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

namespace Veldra
{

class TerrainLoaderManager;

/// Marks its object to be moved with every shift of the floating origin: enrolled when enabled,
/// taken off the list when destroyed (a member destroyed while no floating origin is around stays
/// listed until the next shift drops it).
class FloatingPointFixMember : public engine::Component
{
protected:
    void OnEnabled() override;
    void OnDestroyed() override;

private:
    friend class FloatingPointFix;
    /// The manager whose list holds this member, so enrolling is constant time however many
    /// members there are.
    engine::Ref<TerrainLoaderManager> m_listedBy;
};

} // namespace Veldra
