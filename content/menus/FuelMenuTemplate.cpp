/*
 * Builds the out-of-fuel screen: a title over three buttons whose clicks go to the FuelMenu
 * component on the same copy.
 */
#include "content/menus/MenuTemplate.h"
#include "content/menus/MenuTemplates.h"
#include "shell/FuelMenu.h"

namespace content
{

engine::TemplateRef<Quillmar::UI::FuelMenu> FuelMenuTemplate()
{
    using Quillmar::UI::FuelMenu;
    using Build = MenuTemplate<FuelMenu>;
    // Built on the first call and kept, so later calls return the same template. The builder is
    // given the menu component of the copy being made and binds the buttons to that one.
    static const engine::TemplateRef<FuelMenu> kTemplate =
        Build::Make("FuelMenu", "Out of Fuel",
                    [](engine::Engine& e, engine::SceneObject& root, FuelMenu& menu)
                    {
                        Widgets::Button(e, "Get Fuel", &root, Build::Row(0),
                                        Build::Call(menu, &FuelMenu::OnGetFuelPressed));
                        Widgets::Button(e, "Restart", &root, Build::Row(1),
                                        Build::Call(menu, &FuelMenu::OnRestartPressed));
                        Widgets::Button(e, "Main Menu", &root, Build::Row(2),
                                        Build::Call(menu, &FuelMenu::OnMainMenuPressed));
                    });
    return kTemplate;
}

} // namespace content
