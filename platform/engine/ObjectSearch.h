#pragma once

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"

#include <string_view>
#include <vector>

namespace engine
{

/// Engine-wide searches that also see inactive objects (a hidden panel, a switched-off manager),
/// which the engine's own finds pass over. Objects in hierarchy order, scene by scene.
class ObjectSearch
{
public:
    ObjectSearch() = delete;

    /// The first object named `name`, active or not, or null.
    static SceneObject* FindByName(const Engine& engine, std::string_view name)
    {
        for (SceneObject* root : engine.RootObjects())
            if (SceneObject* found = FindInTree(*root, name))
                return found;
        return nullptr;
    }

    /// The first component of type T on any object, active or not, or null.
    template <class T> static T* FindComponent(const Engine& engine)
    {
        for (SceneObject* root : engine.RootObjects())
            if (T* found = root->GetComponentInChildren<T>(/*includeInactive*/ true))
                return found;
        return nullptr;
    }

    /// Every component of type T on any object, active or not.
    template <class T> static std::vector<T*> FindComponents(const Engine& engine)
    {
        std::vector<T*> found;
        for (SceneObject* root : engine.RootObjects())
            for (T* t : root->GetComponentsInChildren<T>(/*includeInactive*/ true))
                found.push_back(t);
        return found;
    }

private:
    static SceneObject* FindInTree(SceneObject& object, std::string_view name)
    {
        if (object.Name() == name)
            return &object;
        for (const auto& child : object.Children())
            if (SceneObject* found = FindInTree(*child, name))
                return found;
        return nullptr;
    }
};

} // namespace engine
