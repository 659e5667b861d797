#include "world/streaming/RigidbodyWaitForTerrainLoad.h"

#include "platform/engine/Engine.h"
#include "platform/engine/physics/RigidBody.h"
#include "world/streaming/TerrainLoaderManager.h"

namespace Veldra
{

void RigidbodyWaitForTerrainLoad::OnFirstActive()
{
    engine::RigidBody* body = Object().GetComponent<engine::RigidBody>();
    if (body && !TerrainLoaderManager::TerrainScenes().empty())
    {
        m_watchedRigidbody = body;
        // Tile boxes are in unshifted world space; the node is in the shifted frame.
        const Vector3Double position =
            Vector3Double(Node().Position()) + TerrainLoaderManager::GetInstanceWithoutCreation()->GetOrigin();
        for (const auto& tile : TerrainLoaderManager::TerrainScenes())
            if (tile->m_bounds.Contains(position))
            {
                m_terrainScene = tile;
                body->SetUseGravity(false);
            }
    }
    // Without a tile under it, or without a body to hold, there is nothing to wait for.
    if (!m_terrainScene)
        GetEngine().Destroy(this);
}

void RigidbodyWaitForTerrainLoad::OnFrame()
{
    engine::RigidBody* body = m_watchedRigidbody.Get();
    if (!m_terrainScene || !body)
        return;
    if (m_terrainScene->m_regularLoadState != LoadState::Loaded)
    {
        body->SetUseGravity(false);
        return;
    }
    if (!m_invokeStarted)
    {
        StartTimer("ActivateRigidbody", m_activateDelay, [this] { ActivateRigidbody(); });
        m_invokeStarted = true;
    }
}

void RigidbodyWaitForTerrainLoad::ActivateRigidbody()
{
    if (engine::RigidBody* body = m_watchedRigidbody.Get())
        body->SetUseGravity(true);
    for (const auto& component : m_componentsToActivate)
        if (engine::Component* c = component.Get())
            c->SetEnabled(true);
    GetEngine().Destroy(this);
}

} // namespace Veldra
