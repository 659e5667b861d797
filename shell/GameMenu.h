#pragma once

#include "shell/Menu.h"

namespace Quillmar::UI
{

/// The in-game menu shown while driving, with the pause button. Asks for a top banner 1 s after it
/// is first shown.
class GameMenu : public Menu<GameMenu>
{
public:
    /// Seconds of game time between opening the pause menu and freezing the game.
    static constexpr float kPauseFreezeDelaySeconds = 1.0f;

    /// Opens the pause menu, asks for an interstitial, and freezes the game (time scale 0) 1 s of
    /// game time later unless the player has left the pause menu by then.
    void OnPausePressed();
    /// Drops a freeze that has not happened yet; the pause menu calls it whenever it is left.
    static void CancelPendingFreeze();
    /// True while a freeze waits for its second to pass.
    static bool FreezePending();

protected:
    void OnFirstActive() override;
};

} // namespace Quillmar::UI
