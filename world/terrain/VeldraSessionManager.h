#pragma once

#include "platform/engine/Component.h"

namespace Veldra
{

/// The authoring tools' session: in the running game it only has to exist, as the marker that
/// world-wide terrain queries run inside a session. It lives on the object "Session Manager".
class VeldraSessionManager : public engine::Component
{
public:
    /// The session manager of the current engine, also on an inactive object; with `createSession`
    /// a missing one is made on a new object "Session Manager". Null without an engine, or when
    /// none exists and none may be made. `pickupExistingTerrain` is an authoring choice the game
    /// does not use.
    static VeldraSessionManager* GetSessionManager(bool pickupExistingTerrain, bool createSession);
};

} // namespace Veldra
