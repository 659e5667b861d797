#pragma once

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"

#include <vector>

namespace Veldra
{

/// Every component of type T in every loaded scene (and among objects kept across loads), also on
/// inactive objects, in scene and hierarchy order. For rare start-up lookups, never per frame.
template <class T> std::vector<T*> FindAllIncludingInactive(engine::Engine& engine)
{
    std::vector<T*> found;
    auto collect = [&](const std::vector<engine::SceneObject*>& roots)
    {
        for (engine::SceneObject* root : roots)
            for (T* t : root->GetComponentsInChildren<T>(true))
                found.push_back(t);
    };
    for (const engine::SceneHandle& scene : engine.Scenes().LoadedScenes())
        collect(scene.RootObjects());
    collect(engine.Scenes().KeptScene().RootObjects());
    return found;
}

} // namespace Veldra
