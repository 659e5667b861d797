#pragma once

#include "shell/Menu.h"

namespace Quillmar::UI
{

/// The mode select menu: missions or free roam.
class MissionSelectModeMenu : public Menu<MissionSelectModeMenu>
{
};

} // namespace Quillmar::UI
