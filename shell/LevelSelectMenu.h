#pragma once

#include "shell/Menu.h"

namespace Quillmar::UI
{

/// The level select menu: one button per level.
class LevelSelectMenu : public Menu<LevelSelectMenu>
{
};

} // namespace Quillmar::UI
