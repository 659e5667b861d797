#pragma once

#include "shell/Menu.h"

namespace Quillmar::UI
{

/// The main menu: the first screen after the splash. Asks for a top banner 1 s after it is first
/// shown; Play, Settings and Messages open their menu and then ask for an interstitial.
class MainMenu : public Menu<MainMenu>
{
public:
    /// Opens the mode select, then asks for an interstitial.
    void OnPlayPressed();
    /// Opens the settings, then asks for an interstitial.
    void OnSettingsPressed();
    /// Opens the social links menu, then asks for an interstitial.
    void OnMessagePressed();
    /// Quits the application.
    void OnApplicationQuitPressed();

protected:
    void OnFirstActive() override;
};

} // namespace Quillmar::UI
