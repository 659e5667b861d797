/*
 * Hands the manager the templates of ten menu screens; the getters keep theirs in function
 * statics, so a second manager receives the same templates and not new ones.
 */
#include "content/menus/MenuTemplates.h"
#include "shell/MenuManager.h"

namespace content
{

void AssignMenuTemplates(Quillmar::UI::MenuManager& manager)
{
    manager.mainMenuTemplate = MainMenuTemplate();
    manager.settingsMenuTemplate = SettingsMenuTemplate();
    manager.levelSelectTemplate = LevelSelectMenuTemplate();
    manager.gameMenuTemplate = GameMenuTemplate();
    manager.pauseMenuTemplate = PauseMenuTemplate();
    manager.levelCompleteMenuTemplate = LevelCompleteMenuTemplate();
    manager.levelLoseMenuTemplate = LevelLoseMenuTemplate();
    manager.missionSelectModeMenuTemplate = MissionSelectModeMenuTemplate();
    manager.messageMenuTemplate = MessageMenuTemplate();
    manager.fuelMenuTemplate = FuelMenuTemplate();
}

} // namespace content
