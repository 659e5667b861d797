#pragma once

#include "shell/Menu.h"

namespace Quillmar::UI
{

/// The mode select menu: missions or free roam. Asks for a top banner 1 s after it is first shown.
class MissionSelectModeMenu : public Menu<MissionSelectModeMenu>
{
public:
    /// Opens the level select, then asks for an interstitial.
    void OnMissionModeSelect();
    /// Loads the free-roam scene and opens the in-game menu; no advertisement.
    void OnFreeRoamModeSelect();

protected:
    void OnFirstActive() override;
};

} // namespace Quillmar::UI
