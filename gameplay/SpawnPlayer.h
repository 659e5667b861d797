#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"

#include <memory>

/// Creates the player's truck when the level starts: a copy of `truck` at the position and
/// rotation of `truckPosition`.
class SpawnPlayer : public engine::Component
{
public:
    /// The player's truck; empty: nothing is created.
    std::shared_ptr<const engine::Template> truck;
    /// Where the truck is created; empty: at the world origin, unrotated.
    engine::Ref<engine::SceneObject> truckPosition;

protected:
    void OnFirstActive() override;
};
