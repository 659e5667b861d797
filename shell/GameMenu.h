#pragma once

#include "shell/Menu.h"

namespace Quillmar::UI
{

/// The in-game menu shown while driving.
class GameMenu : public Menu<GameMenu>
{
};

} // namespace Quillmar::UI
