#pragma once

#include "platform/engine/Engine.h"

#include <functional>
#include <string>

namespace content
{

/// Small steps every scene builder needs.
class SceneSetup
{
public:
    /// Name of the kept object with the level buttons' loading-screen manager.
    static constexpr const char* kLevelLoadingName = "Level Loading";

    /// Makes sure one kept object feeds the frame's pointer input to the canvases: the first scene
    /// makes it, later scenes find it. Several would deliver every click more than once. The first
    /// call also routes failed web links to the screen notice.
    static void EnsurePointerInput(engine::Engine& engine);

    /// Makes sure one kept object carries the loading-screen manager that the level buttons load
    /// their levels through (and that keeps its routines running while the menus change).
    static void EnsureLevelLoading(engine::Engine& engine);

    /// Creates an object with a component of type T whose fields `configure` sets before the
    /// component's creation handler runs (it runs when the object is activated at the end).
    template <class T>
    static T* AddConfigured(engine::Engine& engine, std::string name,
                            const std::function<void(T&)>& configure, engine::SceneObject* parent = nullptr)
    {
        engine::SceneObject* object = engine.CreateObject(std::move(name), parent);
        object->SetActive(false);
        T* component = object->AddComponent<T>();
        if (configure)
            configure(*component);
        object->SetActive(true);
        return component;
    }
};

} // namespace content
