#include "content/menus/MenuTemplate.h"
#include "content/menus/MenuTemplates.h"
#include "shell/GameMenu.h"

namespace content
{

engine::TemplateRef<Quillmar::UI::GameMenu> GameMenuTemplate()
{
    using Quillmar::UI::GameMenu;
    using Build = MenuTemplate<GameMenu>;
    // Nothing to draw: the driving screen of each level shows through, and its pause button calls
    // this menu's handler.
    static const engine::TemplateRef<GameMenu> kTemplate =
        Build::Make("GameMenu", "", {}, Build::Cover::None);
    return kTemplate;
}

} // namespace content
