#pragma once

#include "shell/Menu.h"

namespace Quillmar::UI
{

/// The settings menu.
class SettingsMenu : public Menu<SettingsMenu>
{
};

} // namespace Quillmar::UI
