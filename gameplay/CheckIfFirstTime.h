#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/SceneObject.h"

/// Offers the cross-promotion panel on the first run of the game on a device only: at creation it
/// hides the panel and shows it again when the stored settings have no "FirstTime" yet, which it
/// then records.
class CheckIfFirstTime : public engine::Component
{
public:
    /// The cross-promotion panel; empty: nothing happens.
    engine::Ref<engine::SceneObject> inGameAds;

protected:
    void OnCreated() override;
};
