#pragma once

#include <string>

namespace Quillmar::UI
{

/// Web addresses the menus open (http or https only; the application refuses anything else).
/// The addresses are placeholders on a reserved domain until the store and social pages exist.
struct WebLinks
{
    /// Store page of the cross-promoted game, opened by every menu's rate button and by the
    /// first-run cross-promotion panel.
    std::string rateUsUrl = "https://store.example.com/apps/canyon-cargo";
    /// This game's own store page.
    std::string ownStoreUrl = "https://store.example.com/apps/ridgehaul";
    /// Page of the help videos, opened from the settings.
    std::string helpVideosUrl = "https://videos.example.com/quillmar/help";
    /// The maker's profile page on Twitter.
    std::string twitterUrl = "https://social.example.com/quillmar";
    /// The maker's page on Facebook.
    std::string facebookUrl = "https://pages.example.com/quillmar";
};

/// Settings fixed when the game is built.
struct BuildSettings
{
    WebLinks webLinks;

    /// The settings of this build.
    static const BuildSettings& Get();
};

} // namespace Quillmar::UI
