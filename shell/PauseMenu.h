#pragma once

#include "shell/Menu.h"

namespace Quillmar::UI
{

/// The pause menu.
class PauseMenu : public Menu<PauseMenu>
{
};

} // namespace Quillmar::UI
