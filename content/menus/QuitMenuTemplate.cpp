/*
 * Supplies the shared template of the quit confirmation, made on the first call. The builder
 * raises the sort order of the canvas the root must already carry, then binds the two answers to
 * the menu it receives.
 */
#include "content/menus/MenuTemplate.h"
#include "content/menus/MenuTemplates.h"
#include "platform/ui/Canvas.h"
#include "shell/QuitMenu.h"

namespace content
{

engine::TemplateRef<Quillmar::UI::QuitMenu> QuitMenuTemplate()
{
    using Quillmar::UI::QuitMenu;
    using Build = MenuTemplate<QuitMenu>;
    static const engine::TemplateRef<QuitMenu> kTemplate = Build::Make(
        "QuitMenu", "Quit the game?",
        [](engine::Engine& e, engine::SceneObject& root, QuitMenu& menu)
        {
            // The confirmation sits above every menu.
            root.GetComponent<engine::ui::Canvas>()->SetSortOrder(100);
            // The two answers take rows 1 and 2, leaving row 0 empty.
            Widgets::Button(e, "Exit Game", &root, Build::Row(1),
                            Build::Call(menu, &QuitMenu::OnQuitPressed));
            Widgets::Button(e, "Cancel", &root, Build::Row(2), Build::Call(menu, &QuitMenu::OnCancelPressed));
        });
    return kTemplate;
}

} // namespace content
