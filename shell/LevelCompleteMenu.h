#pragma once

#include "shell/Menu.h"

namespace Quillmar::UI
{

/// The menu shown when a level is won.
class LevelCompleteMenu : public Menu<LevelCompleteMenu>
{
};

} // namespace Quillmar::UI
