#pragma once

#include "shell/Menu.h"

namespace Quillmar::UI
{

/// The menu shown when a level is lost.
class LevelLoseMenu : public Menu<LevelLoseMenu>
{
};

} // namespace Quillmar::UI
