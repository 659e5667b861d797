#pragma once

#include "shell/Menu.h"

namespace Quillmar::UI
{

/// The settings menu. The first time it is shown in a run it resets the steering control type
/// ("ControlManager" = 0, the on-screen wheel) and asks for a top banner 1 s later.
class SettingsMenu : public Menu<SettingsMenu>
{
public:
    /// Opens the help videos page.
    void OnHelpPressed();

protected:
    void OnFirstActive() override;
};

} // namespace Quillmar::UI
