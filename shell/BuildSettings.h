#pragma once

#include <string>

namespace Quillmar::UI
{

/// Web addresses the menus open (http or https only; the application refuses anything else).
struct WebLinks
{
    /// Store page of the cross-promoted game, opened by every menu's rate button.
    std::string rateUsUrl = "https://play.google.com/store/apps/details?id=com.quillmar.canyoncargo";
};

/// Settings fixed when the game is built.
struct BuildSettings
{
    WebLinks webLinks;

    /// The settings of this build.
    static const BuildSettings& Get();
};

} // namespace Quillmar::UI
