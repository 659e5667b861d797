/*
 * Computes one target position from the viewer after each frame and moves the followed objects
 * there. OnFirstActive has to run first, since it settles the viewer, the object list and the
 * m_playerExists flag that OnAfterFrame checks. FollowPosition applies the offset settings to the
 * viewer's position.
 */
#include "world/streaming/FollowPlayerSystem.h"

#include "platform/engine/Engine.h"
#include "platform/engine/SceneNode.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/render/Camera.h"

namespace Veldra
{

engine::Vector3 FollowPlayerSystem::FollowPosition(engine::Vector3 player) const
{
    if (!m_useOffset)
    {
        return player;
    }
    float height = player.y - m_yOffset;
    // With the default offset of 200, a player at height 0.5 puts the water at -129.5, and one at
    // height 5 puts it at -185.
    if (m_isWaterObject)
    {
        // A player near sea level (below 1) would otherwise see the water surface from underneath.
        height = player.y + (player.y < 1.0f ? kWaterLiftBelowHeightOne : kWaterLift) - m_yOffset;
    }
    return {player.x + m_xoffset, height, player.z - m_zoffset};
}

void FollowPlayerSystem::OnFirstActive()
{
    if (!m_player)
    {
        engine::Camera* camera = engine::Camera::Main(GetEngine());
        if (!camera)
        {
            camera = GetEngine().FindComponent<engine::Camera>();
        }
        if (camera)
        {
            m_player = &camera->Object();
        }
    }
    m_playerExists = static_cast<bool>(m_player);
    if (!m_particleObjects.empty())
    {
        // An empty authored list leaves any entries already in m_particleObjectTransforms in
        // place.
        m_particleObjectTransforms = m_particleObjects;
    }
    if (m_useScale)
    {
        Node().SetLocalScale(m_scaleSize);
    }
}

void FollowPlayerSystem::OnAfterFrame()
{
    if (!m_followPlayer || !m_playerExists || m_particleObjectTransforms.empty())
    {
        return;
    }
    // A player destroyed after start leaves the objects where they are.
    const engine::SceneObject* player = m_player.Get();
    if (!player)
    {
        return;
    }
    // Computed once, so the listed objects share one target.
    const engine::Vector3 target = FollowPosition(player->Node().Position());
    for (const engine::Ref<engine::SceneObject>& followed : m_particleObjectTransforms)
    {
        if (engine::SceneObject* object = followed.Get())
        {
            object->Node().SetPosition(target);
        }
    }
}

} // namespace Veldra
