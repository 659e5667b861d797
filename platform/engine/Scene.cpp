/*
 * Lists a scene's roots as plain pointers, and answers questions about a scene by looking its id
 * up again on each call. A handle therefore never keeps a Scene pointer that could dangle once the
 * scene is gone.
 */
#include "platform/engine/Scene.h"

#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneObject.h"

namespace engine
{

std::vector<SceneObject*> Scene::RootObjects() const
{
    std::vector<SceneObject*> roots;
    roots.reserve(m_roots.size());
    for (const auto& root : m_roots)
        roots.push_back(root.get());
    return roots;
}

Scene* SceneHandle::Get() const
{
    return m_manager ? m_manager->FindScene(m_id) : nullptr;
}
bool SceneHandle::IsValid() const
{
    return Get() != nullptr;
}
bool SceneHandle::IsLoaded() const
{
    // Unresolved handles give neutral answers: false, an empty string or list, or -1 as the build
    // index.
    const Scene* s = Get();
    return s && s->IsLoaded();
}
std::string SceneHandle::Name() const
{
    const Scene* s = Get();
    return s ? s->Name() : std::string();
}
std::string SceneHandle::Path() const
{
    const Scene* s = Get();
    return s ? s->Path() : std::string();
}
int SceneHandle::BuildIndex() const
{
    const Scene* s = Get();
    return s ? s->BuildIndex() : -1;
}
std::vector<SceneObject*> SceneHandle::RootObjects() const
{
    const Scene* s = Get();
    return s ? s->RootObjects() : std::vector<SceneObject*>{};
}

} // namespace engine
