/*
 * Builds the level-failed screen with two buttons, both bound to the menu component of the copy
 * they belong to.
 */
#include "content/menus/MenuTemplate.h"
#include "content/menus/MenuTemplates.h"
#include "shell/LevelLoseMenu.h"

namespace content
{

engine::TemplateRef<Quillmar::UI::LevelLoseMenu> LevelLoseMenuTemplate()
{
    using Quillmar::UI::LevelLoseMenu;
    using Build = MenuTemplate<LevelLoseMenu>;
    static const engine::TemplateRef<LevelLoseMenu> kTemplate =
        Build::Make("LevelLoseMenu", "Level Failed",
                    [](engine::Engine& e, engine::SceneObject& root, LevelLoseMenu& menu)
                    {
                        // Row 0 is the top of the column at height 110, which leaves 140 between
                        // this button's centre and the title's at 250.
                        Widgets::Button(e, "Replay", &root, Build::Row(0),
                                        Build::Call(menu, &LevelLoseMenu::OnReplayPressed));
                        Widgets::Button(e, "Main Menu", &root, Build::Row(1),
                                        Build::Call(menu, &LevelLoseMenu::OnMainMenuPressed));
                    });
    return kTemplate;
}

} // namespace content
