/*
 * Builds the title screen as one column of five buttons; MenuTemplate supplies the canvas,
 * backdrop and title, and the builder here only the buttons and their handlers.
 */
#include "content/menus/MenuTemplate.h"
#include "content/menus/MenuTemplates.h"
#include "shell/MainMenu.h"

namespace content
{

engine::TemplateRef<Quillmar::UI::MainMenu> MainMenuTemplate()
{
    using Quillmar::UI::MainMenu;
    using Build = MenuTemplate<MainMenu>;
    static const engine::TemplateRef<MainMenu> kTemplate = Build::Make(
        "MainMenu", "Ridgehaul",
        [](engine::Engine& e, engine::SceneObject& root, MainMenu& menu)
        {
            // The title is centred at 250 and this first button at 110; the others follow at equal
            // steps of the button spacing, down to Quit four steps lower.
            Widgets::Button(e, "Play", &root, Build::Row(0), Build::Call(menu, &MainMenu::OnPlayPressed));
            Widgets::Button(e, "Settings", &root, Build::Row(1),
                            Build::Call(menu, &MainMenu::OnSettingsPressed));
            Widgets::Button(e, "Messages", &root, Build::Row(2),
                            Build::Call(menu, &MainMenu::OnMessagePressed));
            Widgets::Button(e, "Rate Us", &root, Build::Row(3), Build::Call(menu, &MainMenu::RateUS));
            Widgets::Button(e, "Quit", &root, Build::Row(4),
                            Build::Call(menu, &MainMenu::OnApplicationQuitPressed));
        });
    return kTemplate;
}

} // namespace content
