#pragma once

namespace Veldra
{

class TooltipManager;

/// The tooltips of photo mode's rows, by row name. Rows whose effect this platform cannot show
/// say so in their text.
class PhotoModeTooltips
{
public:
    PhotoModeTooltips() = delete;
    /// Adds every row's tooltip to the manager (nothing without one).
    static void Register(TooltipManager* manager);
};

} // namespace Veldra
