/*
 * Keeps one manager reachable through a static handle, which the first to be created claims.
 */
#include "environment/ReflectionProbeManager.h"

#include "platform/engine/Engine.h"

namespace Veldra
{

engine::Ref<ReflectionProbeManager> ReflectionProbeManager::m_instance;

ReflectionProbeManager* ReflectionProbeManager::Instance() { return m_instance.Get(); }

void ReflectionProbeManager::OnCreated()
{
    if (m_instance && m_instance.Get() != this)
    {
        GetEngine().Destroy(this);
        return;
    }
    m_instance = this;
}

void ReflectionProbeManager::OnDestroyed()
{
    // A rejected duplicate is destroyed too and must not clear the holder's handle.
    if (m_instance.Get() == this)
        m_instance.Reset();
}

} // namespace Veldra
