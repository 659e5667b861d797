#include "platform/engine/SceneObject.h"

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace engine
{

SceneObject::SceneObject(Engine& engine, std::string name)
    : m_engine(engine), m_name(std::move(name)), m_node(*this)
{
}

// Children go first, so that a child never outlives the parent its node points at.
SceneObject::~SceneObject()
{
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
    if (!m_live)
        return;
    if (active && (!m_parent || m_parent->m_activeInHierarchy))
        m_engine.ActivateTree(*this);
    else if (!active)
        m_engine.DeactivateTree(*this);
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorldPosition)
{
    m_engine.SetParent(*this, parent, keepWorldPosition);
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
    return Root().m_scene;
}

SceneObject* SceneObject::FindChild(std::string_view name) const
{
    for (const auto& child : m_children)
    {
        if (child->m_name == name)
            return child.get();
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
