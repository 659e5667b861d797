#pragma once

#include "shell/Menu.h"

namespace Quillmar::UI
{

/// The main menu: the first screen after the splash.
class MainMenu : public Menu<MainMenu>
{
};

} // namespace Quillmar::UI
