#pragma once

#include "platform/engine/Routine.h"
#include "shell/Menu.h"

#include <string>

namespace Quillmar::UI
{

/// The level select menu: one button per level, locked and unlocked by its LevelManager. Asks for
/// a top banner 1 s after it is first shown. Each level button also starts its scene's load
/// through a LoadingScreenManager; that binding is scene data.
class LevelSelectMenu : public Menu<LevelSelectMenu>
{
public:
    /// Opens the in-game menu (from a routine of this menu). `levelName` is not used: the
    /// button's loading-screen binding loads the level.
    void OnLevelPressed(const std::string& levelName);

protected:
    void OnFirstActive() override;

private:
    static engine::Routine OpenGameMenu();
};

} // namespace Quillmar::UI
