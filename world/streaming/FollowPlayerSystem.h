#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/math/Vector3.h"

#include <vector>

namespace engine
{
class SceneObject;
}

namespace Veldra
{

/// Keeps effect objects that cover only a limited area (weather emitters, a water surface) placed
/// relative to the player or, when no player is set, the camera, after every frame, so the effects
/// travel with the viewer across the world.
class FollowPlayerSystem : public engine::Component
{
public:
    /// Height added above the player for a water object while the player is below height 1.
    static constexpr float kWaterLiftBelowHeightOne = 70.0f;
    /// Height added above the player for a water object otherwise.
    static constexpr float kWaterLift = 10.0f;

    /// Following is on.
    bool m_followPlayer = true;
    /// The listed objects are water: with offsets they follow the water height rule.
    bool m_isWaterObject = false;
    /// The objects to move (authored); destroyed entries are skipped.
    std::vector<engine::Ref<engine::SceneObject>> m_particleObjects;
    /// What to follow; when not set at first activation the main camera (or else any camera) is used.
    engine::Ref<engine::SceneObject> m_player;
    /// Apply the offsets below.
    bool m_useOffset = false;
    /// Added to the player's x, world units.
    float m_xoffset = 1250.0f;
    /// Subtracted from the player's z, world units.
    float m_zoffset = 300.0f;
    /// Subtracted from the height, world units.
    float m_yOffset = 200.0f;
    /// Set this object's local scale to `m_scaleSize` at first activation.
    bool m_useScale = false;
    /// The local scale set at first activation.
    engine::Vector3 m_scaleSize{1.0f, 1.0f, 1.0f};
    /// A player was found at first activation; decided once, so a player set later is never followed.
    bool m_playerExists = false;
    /// The objects moved each frame: `m_particleObjects` as it was at first activation.
    std::vector<engine::Ref<engine::SceneObject>> m_particleObjectTransforms;

protected:
    void OnFirstActive() override;
    void OnAfterFrame() override;

private:
    // Where a listed object goes for a player at `player`, under the current offset settings.
    engine::Vector3 FollowPosition(engine::Vector3 player) const;
};

} // namespace Veldra
