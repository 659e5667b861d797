#pragma once

#include "shell/Menu.h"

namespace Quillmar::UI
{

/// The driver information menu. The menu manager has no template for it, so it exists (and
/// opens) only where a scene places one.
class DriverInfoMenu : public Menu<DriverInfoMenu>
{
};

} // namespace Quillmar::UI
