/*
 * Supplies the shared template of the menu that chooses between missions and free roam, held in a
 * function-local static made on the first call. The builder lambda binds two mode buttons and Back
 * to methods of the menu it receives, so the choice itself is handled there.
 */
#include "content/menus/MenuTemplate.h"
#include "content/menus/MenuTemplates.h"
#include "shell/MissionSelectModeMenu.h"

namespace content
{

engine::TemplateRef<Quillmar::UI::MissionSelectModeMenu> MissionSelectModeMenuTemplate()
{
    using Quillmar::UI::MissionSelectModeMenu;
    using Build = MenuTemplate<MissionSelectModeMenu>;
    static const engine::TemplateRef<MissionSelectModeMenu> kTemplate =
        Build::Make("MissionSelectModeMenu", "Select Mode",
                    [](engine::Engine& e, engine::SceneObject& root, MissionSelectModeMenu& menu)
                    {
                        Widgets::Button(e, "Missions", &root, Build::Row(0),
                                        Build::Call(menu, &MissionSelectModeMenu::OnMissionModeSelect));
                        Widgets::Button(e, "Free Roam", &root, Build::Row(1),
                                        Build::Call(menu, &MissionSelectModeMenu::OnFreeRoamModeSelect));
                        // Back keeps row 4, as in the message and settings menus; rows 2 and 3
                        // stay empty.
                        Widgets::Button(e, "Back", &root, Build::Row(4),
                                        Build::Call(menu, &MissionSelectModeMenu::OnBackPressed));
                    });
    return kTemplate;
}

} // namespace content
