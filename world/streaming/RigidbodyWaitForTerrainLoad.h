#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

#include <memory>
#include <vector>

namespace engine
{
class RigidBody;
}

namespace Veldra
{

class TerrainScene;

/// Holds its object's rigid body in the air (gravity off) until the tile under it is loaded, then
/// after `m_activateDelay` seconds gives gravity back, enables the listed components and removes
/// itself. Objects outside every tile, or without a rigid body, have nothing to wait for.
class RigidbodyWaitForTerrainLoad : public engine::Component
{
public:
    engine::Ref<engine::RigidBody> m_watchedRigidbody;
    std::shared_ptr<TerrainScene> m_terrainScene;
    bool m_invokeStarted = false;
    /// Seconds of game time between the tile being loaded and the activation.
    float m_activateDelay = 2.0f;
    /// Enabled on activation, in order.
    std::vector<engine::Ref<engine::Component>> m_componentsToActivate;

    void ActivateRigidbody();

protected:
    void OnFirstActive() override;
    void OnFrame() override;
};

} // namespace Veldra
