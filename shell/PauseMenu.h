#pragma once

#include "shell/Menu.h"

namespace Quillmar::UI
{

/// The pause menu. Shows a top banner at once the first time it is shown. Every handler that
/// leaves it for the game, a scene or the settings runs the game again (time scale 1) and, since
/// the menu is then hidden, also drops a freeze that is still pending.
class PauseMenu : public Menu<PauseMenu>
{
public:
    /// Asks for an interstitial, runs the game again and closes the pause menu.
    void OnResumePressed();
    /// Runs the game again, reloads the active scene by its name and closes the pause menu.
    void OnRestartPressed();
    /// Runs the game again, loads the main menu scene and opens the main menu.
    void OnMainMenuPressed();
    /// Runs the game again, opens the settings and asks for an interstitial.
    void OnSettingsPressed();
    /// Quits the application.
    void OnQuitPressed();

protected:
    void OnFirstActive() override;
    void OnDisabled() override;
};

} // namespace Quillmar::UI
