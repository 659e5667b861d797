#pragma once

#include "shell/Menu.h"

namespace Quillmar::UI
{

/// The menu shown when a level is lost. Leaves the time scale alone and asks for no advertisement.
class LevelLoseMenu : public Menu<LevelLoseMenu>
{
public:
    /// Closes this menu, reloads the level and opens the in-game menu (a second stack entry).
    void OnReplayPressed();
    /// Loads the main menu scene and opens the main menu.
    void OnMainMenuPressed();
};

} // namespace Quillmar::UI
