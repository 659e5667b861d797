#pragma once

#include "platform/engine/Component.h"

namespace content
{

/// Tells the ad network when the player is in play: on the in-game menu, which is shown exactly
/// while the driving screen is what the player sees. The network holds interstitials back
/// meanwhile, so none interrupts a drive; pausing or ending the level hides the menu and lifts it.
class InPlayReporter : public engine::Component
{
protected:
    void OnEnabled() override;
    void OnDisabled() override;
};

} // namespace content
