/*
 * Builds the level-complete screen, whose three buttons call handlers on the menu component of
 * their own copy.
 */
#include "content/menus/MenuTemplate.h"
#include "content/menus/MenuTemplates.h"
#include "shell/LevelCompleteMenu.h"

namespace content
{

engine::TemplateRef<Quillmar::UI::LevelCompleteMenu> LevelCompleteMenuTemplate()
{
    using Quillmar::UI::LevelCompleteMenu;
    using Build = MenuTemplate<LevelCompleteMenu>;
    // A function static: the first call builds the template and later calls hand out the same one.
    static const engine::TemplateRef<LevelCompleteMenu> kTemplate =
        Build::Make("LevelCompleteMenu", "Level Complete",
                    [](engine::Engine& e, engine::SceneObject& root, LevelCompleteMenu& menu)
                    {
                        // Rows count downwards: Next Level sits at height 110, Replay one button
                        // spacing lower and Main Menu two.
                        Widgets::Button(e, "Next Level", &root, Build::Row(0),
                                        Build::Call(menu, &LevelCompleteMenu::OnNextLevelPressed));
                        Widgets::Button(e, "Replay", &root, Build::Row(1),
                                        Build::Call(menu, &LevelCompleteMenu::OnRePlayPressed));
                        Widgets::Button(e, "Main Menu", &root, Build::Row(2),
                                        Build::Call(menu, &LevelCompleteMenu::OnMainMenuPressed));
                    });
    return kTemplate;
}

} // namespace content
