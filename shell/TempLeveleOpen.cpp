/*
 * The target is the active build index plus one, requested before the menu opens.
 */
#include "shell/TempLeveleOpen.h"

#include "platform/engine/Engine.h"
#include "shell/GameMenu.h"

void TempLeveleOpen::OpenLevel()
{
    engine::Engine& e = GetEngine();
    e.Scenes().Load(e.Scenes().ActiveScene().BuildIndex() + 1);
    Quillmar::UI::GameMenu::Open();
}
