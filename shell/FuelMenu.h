#pragma once

#include "shell/Menu.h"

namespace Quillmar::UI
{

/// The menu offered when the truck's tank runs dry.
class FuelMenu : public Menu<FuelMenu>
{
};

} // namespace Quillmar::UI
