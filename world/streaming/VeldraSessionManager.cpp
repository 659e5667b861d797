#include "world/streaming/VeldraSessionManager.h"

#include "platform/engine/Engine.h"
#include "platform/engine/ObjectSearch.h"
#include "platform/engine/SceneObject.h"

namespace Veldra
{

VeldraSessionManager* VeldraSessionManager::GetSessionManager(bool /*pickupExistingTerrain*/, bool createSession)
{
    engine::Engine* engine = engine::Engine::Current();
    if (!engine)
        return nullptr;
    if (engine::SceneObject* object = engine::ObjectSearch::FindByName(*engine, kObjectName))
        if (auto* manager = object->GetComponent<VeldraSessionManager>())
            return manager;
    if (auto* manager = engine::ObjectSearch::FindComponent<VeldraSessionManager>(*engine))
        return manager;
    // A destroy handler during a scene change or at quit would otherwise leave a new object in a
    // world that is going away.
    if (!createSession || engine->TearingDown())
        return nullptr;
    return engine->CreateObject(kObjectName)->AddComponent<VeldraSessionManager>();
}

} // namespace Veldra
