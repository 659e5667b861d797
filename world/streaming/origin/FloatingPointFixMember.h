#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

#include <cstddef>

namespace Veldra
{

class TerrainLoaderManager;

/// Marks its object to be moved with every shift of the floating origin: enrolled when enabled,
/// taken off the list when destroyed (a member destroyed while no floating origin is around stays
/// listed until the next shift drops it).
class FloatingPointFixMember : public engine::Component
{
public:
    /// The shift, which compacts the manager's list, tells each member where it now stands.
    void ListedAt(std::size_t index) { m_listIndex = index; }

protected:
    void OnEnabled() override;
    void OnDestroyed() override;

private:
    friend class FloatingPointFix;
    /// The manager whose list holds this member, so enrolling is constant time however many
    /// members there are.
    engine::Ref<TerrainLoaderManager> m_listedBy;
    /// Where in that list it stands, so taking it off is constant time too (checked before use).
    std::size_t m_listIndex = 0;
};

} // namespace Veldra
