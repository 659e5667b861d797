#pragma once

#include "platform/engine/Template.h"

class MessageMenu;

namespace Quillmar::UI
{
class FuelMenu;
class GameMenu;
class LevelCompleteMenu;
class LevelLoseMenu;
class LevelSelectMenu;
class MainMenu;
class MenuManager;
class MissionSelectModeMenu;
class PauseMenu;
class QuitMenu;
class SettingsMenu;
} // namespace Quillmar::UI

namespace content
{

// One function per menu template: the level select in the file of its name, every other menu in the
// table of MenuTemplates.cpp. A template is built once per process and shared by every menu manager
// that names it.

/// The main menu: Play, Settings, Messages, Rate Us, Quit.
engine::TemplateRef<Quillmar::UI::MainMenu> MainMenuTemplate();
/// The settings menu.
engine::TemplateRef<Quillmar::UI::SettingsMenu> SettingsMenuTemplate();
/// The level select menu.
engine::TemplateRef<Quillmar::UI::LevelSelectMenu> LevelSelectMenuTemplate();
/// The in-game menu (the driving screen's pause button).
engine::TemplateRef<Quillmar::UI::GameMenu> GameMenuTemplate();
/// The pause menu.
engine::TemplateRef<Quillmar::UI::PauseMenu> PauseMenuTemplate();
/// The level complete menu.
engine::TemplateRef<Quillmar::UI::LevelCompleteMenu> LevelCompleteMenuTemplate();
/// The level lose menu.
engine::TemplateRef<Quillmar::UI::LevelLoseMenu> LevelLoseMenuTemplate();
/// The mode select menu: missions or free roam.
engine::TemplateRef<Quillmar::UI::MissionSelectModeMenu> MissionSelectModeMenuTemplate();
/// The social links menu.
engine::TemplateRef<MessageMenu> MessageMenuTemplate();
/// The fuel menu offered when the tank runs dry.
engine::TemplateRef<Quillmar::UI::FuelMenu> FuelMenuTemplate();

/// The quit confirmation raised by the back key.
engine::TemplateRef<Quillmar::UI::QuitMenu> QuitMenuTemplate();

/// Sets every menu template field of `manager`.
void AssignMenuTemplates(Quillmar::UI::MenuManager& manager);

} // namespace content
