#pragma once

#include "shell/Menu.h"

namespace Quillmar::UI
{

/// The driver information menu.
class DriverInfoMenu : public Menu<DriverInfoMenu>
{
};

} // namespace Quillmar::UI
