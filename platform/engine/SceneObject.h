#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/SceneNode.h"

#include <memory>
#include <string>
#include <vector>

namespace engine
{

class Component;
class Engine;
class Scene;

/// One object of a scene: a name, a tag, a layer, its own active flag, a scene node and an ordered
/// list of components. Owned by its parent object, or by its scene when it is a root. Created only
/// through the engine (Engine::CreateObject or a template).
class SceneObject final : public Trackable
{
public:
    SceneObject(Engine& engine, std::string name);
    ~SceneObject() override;

    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    const std::string& Tag() const { return m_tag; }
    void SetTag(std::string tag) { m_tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return m_tag == tag; }
    /// Layer 0..31; other values are refused with a warning.
    int Layer() const { return m_layer; }
    void SetLayer(int layer);

    /// The object's own active flag.
    bool ActiveSelf() const { return m_activeSelf; }
    /// True when this object and all its parents are active (and the object is live in a scene).
    bool ActiveInHierarchy() const { return m_activeInHierarchy; }
    /// Activates or deactivates the object; runs the enable/disable handlers of the subtree at once.
    void SetActive(bool active);
    /// True once destruction was requested; the object still exists until the end of the frame.
    bool IsDestroyRequested() const { return m_destroyRequested; }

    SceneNode& Node() { return m_node; }
    const SceneNode& Node() const { return m_node; }

    SceneObject* Parent() const { return m_parent; }
    /// Children in order; the vector may change when handlers add or remove children.
    const std::vector<std::unique_ptr<SceneObject>>& Children() const { return m_children; }
    /// Moves this object under `parent` (null: to the root of the parent's scene, or its own).
    /// With `keepWorldPosition` the world position is kept, otherwise the local one.
    void SetParent(SceneObject* parent, bool keepWorldPosition = true);
    /// Position among the parent's children (or among the scene's roots), 0 first. Later siblings
    /// draw on top of earlier ones on a canvas.
    int SiblingIndex() const;
    /// Moves the object to `index` among its siblings (clamped into range).
    void SetSiblingIndex(int index);
    /// Moves the object after all its siblings: in front of them on a canvas.
    void SetAsLastSibling() { SetSiblingIndex(-1); }
    /// Moves the object before all its siblings: behind them on a canvas.
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    /// The topmost ancestor (this object for a root).
    SceneObject& Root();
    /// The scene this object's root belongs to.
    Scene* OwnerScene();

    /// Adds a component; when the object is active in a live scene the component's creation and
    /// enable handlers run inside this call.
    template <class T, class... Args> T* AddComponent(Args&&... args)
    {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        Attach(std::move(component), ComponentClassOf::Get<T>());
        return raw;
    }

    /// First component of type T (or derived), or null.
    template <class T> T* GetComponent() const
    {
        for (const auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get()))
                return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const
    {
        std::vector<T*> found;
        for (const auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get()))
                found.push_back(t);
        return found;
    }
    /// First component of type T on this object or a descendant, depth first.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const
    {
        if (!includeInactive && !m_activeInHierarchy && m_live)
            return nullptr;
        if (T* t = GetComponent<T>())
            return t;
        for (const auto& child : m_children)
            if (T* t = child->GetComponentInChildren<T>(includeInactive))
                return t;
        return nullptr;
    }
    /// Every component of type T on this object and its descendants, depth first.
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const
    {
        std::vector<T*> found;
        CollectInChildren<T>(found, includeInactive);
        return found;
    }
    /// First component of type T on this object or an ancestor.
    template <class T> T* GetComponentInParent() const
    {
        for (const SceneObject* o = this; o; o = o->m_parent)
            if (T* t = o->GetComponent<T>())
                return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return m_components; }

    /// A direct or indirect child with this name (searched depth first), or null.
    SceneObject* FindChild(std::string_view name) const;

    Engine& GetEngine() const { return m_engine; }

private:
    friend class Engine;
    friend class SceneManager;
    void Attach(std::unique_ptr<Component> component, ComponentClass componentClass);
    /// The list this object is one of: its parent's children or its scene's roots; null while
    /// it is in neither.
    std::vector<std::unique_ptr<SceneObject>>* SiblingList() const;

    template <class T> void CollectInChildren(std::vector<T*>& found, bool includeInactive) const
    {
        if (!includeInactive && !m_activeInHierarchy && m_live)
            return;
        for (const auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get()))
                found.push_back(t);
        for (const auto& child : m_children)
            child->CollectInChildren<T>(found, includeInactive);
    }

    Engine& m_engine;
    std::string m_name;
    std::string m_tag = "Untagged";
    int m_layer = 0;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = false;
    bool m_live = false;             ///< part of a scene (not a template copy under construction)
    bool m_destroyRequested = false; ///< queued itself, or under an object that is
    bool m_destroyQueued = false;    ///< its own destruction was requested
    bool m_keepRequested = false;    ///< keep across loads once live
    /// Right before the node: a walk over many objects' positions (the floating origin's shift)
    /// asks for both, and side by side they mostly share one cache line.
    SceneObject* m_parent = nullptr;
    SceneNode m_node;
    Scene* m_scene = nullptr; ///< set on roots only
    std::vector<std::unique_ptr<SceneObject>> m_children;
    std::vector<std::unique_ptr<Component>> m_components;
};

} // namespace engine
