/*
 * Keeps an object's own flags and its place in the tree, and hands work that reaches beyond it to
 * the engine: activating a live subtree, changing parents, attaching components. Sibling order is
 * simply the order of the owning vector, which belongs to the parent or, for a root, to the scene.
 */
#include "platform/engine/SceneObject.h"

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"

#include <algorithm>

namespace engine
{

SceneObject::SceneObject(Engine& engine, std::string name)
    : m_engine(engine), m_name(std::move(name)), m_node(*this)
{
}

// Children go first, so that a child never outlives the parent its node points at.
SceneObject::~SceneObject()
{
    // Implicit destruction would take the components before the children, in reverse order of
    // declaration.
    m_children.clear();
    m_components.clear();
}

void SceneObject::SetLayer(int layer)
{
    if (layer < 0 || layer > 31)
    {
        Log::Warning("Layer " + std::to_string(layer) + " is outside 0..31; " + m_name + " keeps layer " +
                     std::to_string(m_layer));
        return;
    }
    m_layer = layer;
}

void SceneObject::SetActive(bool active)
{
    if (m_activeSelf == active)
        return;
    m_activeSelf = active;
    // Outside a scene only the flag changes; no handlers run.
    if (!m_live)
        return;
    // Under an inactive parent the flag is stored, but nothing is activated yet.
    if (active && (!m_parent || m_parent->m_activeInHierarchy))
        m_engine.ActivateTree(*this);
    else if (!active)
        m_engine.DeactivateTree(*this);
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorldPosition)
{
    m_engine.SetParent(*this, parent, keepWorldPosition);
}

std::vector<std::unique_ptr<SceneObject>>* SceneObject::SiblingList() const
{
    if (m_parent)
        return &m_parent->m_children;
    return m_scene ? &m_scene->m_roots : nullptr;
}

int SceneObject::SiblingIndex() const
{
    const auto* siblings = SiblingList();
    if (!siblings)
        return 0;
    for (std::size_t i = 0; i < siblings->size(); ++i)
        if ((*siblings)[i].get() == this)
            return static_cast<int>(i);
    return 0;
}

void SceneObject::SetSiblingIndex(int index)
{
    auto* siblings = SiblingList();
    if (!siblings || siblings->empty())
        return;
    const int last = static_cast<int>(siblings->size()) - 1;
    // With four siblings, -1 and 9 both become 3.
    const int target = index < 0 || index > last ? last : index;
    const int current = SiblingIndex();
    // A rotation moves the one owner pointer without destroying or copying anything.
    auto begin = siblings->begin();
    // Moving B from 1 to 3 turns A B C D into A C D B; moving D from 3 to 1 gives A D B C.
    if (current < target)
        std::rotate(begin + current, begin + current + 1, begin + target + 1);
    else if (current > target)
        std::rotate(begin + target, begin + current, begin + current + 1);
}

SceneObject& SceneObject::Root()
{
    SceneObject* o = this;
    while (o->m_parent)
        o = o->m_parent;
    return *o;
}

Scene* SceneObject::OwnerScene()
{
    // Only roots carry the scene pointer, so a child must ask its root.
    return Root().m_scene;
}

SceneObject* SceneObject::FindChild(std::string_view name) const
{
    for (const auto& child : m_children)
    {
        if (child->m_name == name)
            return child.get();
        // Each branch is searched fully before the next child, so a grandchild under the first
        // child wins over a second child of the same name.
        if (SceneObject* found = child->FindChild(name))
            return found;
    }
    return nullptr;
}

void SceneObject::Attach(std::unique_ptr<Component> component, ComponentClass componentClass)
{
    m_engine.AttachComponent(*this, std::move(component), componentClass);
}

} // namespace engine
