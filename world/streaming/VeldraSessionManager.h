#pragma once

#include "platform/engine/Component.h"

namespace Veldra
{

/// The toolkit's session object ("Session Manager"). The runtime only needs it to exist: the
/// floating origin and the terrain lookups obtain it, and it is made when missing.
class VeldraSessionManager : public engine::Component
{
public:
    /// Name of the object that carries it.
    static constexpr const char* kObjectName = "Session Manager";

    /// The session manager of the current engine, found by its object's name (also among inactive
    /// objects) or by kind. When none exists and `createSession` is set, one is made; never while
    /// the world is being torn down (the answer is then null). `pickupExistingTerrain` belongs to
    /// the authoring tools and changes nothing here.
    static VeldraSessionManager* GetSessionManager(bool pickupExistingTerrain = false, bool createSession = true);
};

} // namespace Veldra
