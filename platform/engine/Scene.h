#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine
{

class SceneObject;

/// A loaded scene: the root objects it owns and where it came from.
class Scene
{
public:
    Scene(int id, std::string name, std::string path, int buildIndex)
        : m_id(id), m_name(std::move(name)), m_path(std::move(path)), m_buildIndex(buildIndex)
    {
    }

    int Id() const { return m_id; }
    const std::string& Name() const { return m_name; }
    const std::string& Path() const { return m_path; }
    /// Position in the build list, or -1 for a scene loaded by path or made at run time.
    int BuildIndex() const { return m_buildIndex; }
    bool IsLoaded() const { return m_loaded; }

    /// Root objects in creation order.
    std::vector<SceneObject*> RootObjects() const;

private:
    friend class Engine;
    friend class SceneObject;
    friend class SceneManager;

    int m_id;
    std::string m_name;
    std::string m_path;
    int m_buildIndex;
    bool m_loaded = true;
    std::vector<std::unique_ptr<SceneObject>> m_roots;
};

/// A value that names a scene and answers whether it still exists (a handle the caller may keep).
class SceneHandle
{
public:
    SceneHandle() = default;
    SceneHandle(class SceneManager* manager, int id) : m_manager(manager), m_id(id) {}

    /// The scene still exists.
    bool IsValid() const;
    bool IsLoaded() const;
    std::string Name() const;
    std::string Path() const;
    int BuildIndex() const;
    std::vector<SceneObject*> RootObjects() const;
    int Id() const { return m_id; }
    bool operator==(const SceneHandle& o) const { return m_id == o.m_id && m_manager == o.m_manager; }

private:
    Scene* Get() const;
    class SceneManager* m_manager = nullptr;
    int m_id = -1;
};

} // namespace engine
