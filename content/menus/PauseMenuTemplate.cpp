/*
 * Supplies the shared template of the pause menu, held in a function-local static made on the
 * first call. Its five buttons fill rows 0 to 4 and call methods of the menu the builder receives.
 */
#include "content/menus/MenuTemplate.h"
#include "content/menus/MenuTemplates.h"
#include "shell/PauseMenu.h"

namespace content
{

engine::TemplateRef<Quillmar::UI::PauseMenu> PauseMenuTemplate()
{
    using Quillmar::UI::PauseMenu;
    using Build = MenuTemplate<PauseMenu>;
    static const engine::TemplateRef<PauseMenu> kTemplate = Build::Make(
        "PauseMenu", "Paused",
        [](engine::Engine& e, engine::SceneObject& root, PauseMenu& menu)
        {
            Widgets::Button(e, "Resume", &root, Build::Row(0),
                            Build::Call(menu, &PauseMenu::OnResumePressed));
            Widgets::Button(e, "Restart", &root, Build::Row(1),
                            Build::Call(menu, &PauseMenu::OnRestartPressed));
            Widgets::Button(e, "Settings", &root, Build::Row(2),
                            Build::Call(menu, &PauseMenu::OnSettingsPressed));
            Widgets::Button(e, "Main Menu", &root, Build::Row(3),
                            Build::Call(menu, &PauseMenu::OnMainMenuPressed));
            // PauseMenuPhotoModeButton adds one more button to the live menu at run time, placed
            // by coordinates and not by row, so it does not appear here.
            Widgets::Button(e, "Quit", &root, Build::Row(4), Build::Call(menu, &PauseMenu::OnQuitPressed));
        });
    return kTemplate;
}

} // namespace content
