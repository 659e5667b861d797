/*
 * Looks up an existing session manager in the current engine before making one, so a call that may
 * create does not add a second while the search still finds the first.
 */
#include "world/terrain/VeldraSessionManager.h"

#include "platform/engine/Engine.h"
#include "platform/engine/ObjectSearch.h"

namespace Veldra
{

VeldraSessionManager* VeldraSessionManager::GetSessionManager(bool /*pickupExistingTerrain*/, bool createSession)
{
    engine::Engine* engine = engine::Engine::Current();
    if (!engine)
        return nullptr;
    if (auto* found = engine::ObjectSearch::FindComponent<VeldraSessionManager>(*engine))
        return found;
    if (!createSession)
        return nullptr;
    return engine->CreateObject("Session Manager")->AddComponent<VeldraSessionManager>();
}

} // namespace Veldra
