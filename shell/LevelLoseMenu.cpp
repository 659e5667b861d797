/*
 * Handles the two ways out of a lost level; a replay closes this menu before the in-game menu
 * opens.
 */
#include "shell/LevelLoseMenu.h"

#include "shell/GameMenu.h"
#include "shell/LevelLoader.h"
#include "shell/MainMenu.h"

namespace Quillmar::UI
{

void LevelLoseMenu::OnReplayPressed()
{
    OnBackPressed();
    LevelLoader::ReloadLevel();
    GameMenu::Open();
}

void LevelLoseMenu::OnMainMenuPressed()
{
    LevelLoader::LoadMainMenuLevel();
    MainMenu::Open();
}

} // namespace Quillmar::UI
