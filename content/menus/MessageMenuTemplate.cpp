/*
 * Supplies the shared template of the social links menu from a function-local static, which is
 * made on the first call and handed out again on later ones. The builder lambda adds three link
 * buttons and a Back button, each bound to a method of the menu it receives.
 */
#include "content/menus/MenuTemplate.h"
#include "content/menus/MenuTemplates.h"
#include "shell/MessageMenu.h"

namespace content
{

engine::TemplateRef<MessageMenu> MessageMenuTemplate()
{
    using Build = MenuTemplate<MessageMenu>;
    static const engine::TemplateRef<MessageMenu> kTemplate = Build::Make(
        "MessageMenu", "Follow Us",
        [](engine::Engine& e, engine::SceneObject& root, MessageMenu& menu)
        {
            Widgets::Button(e, "Twitter", &root, Build::Row(0),
                            Build::Call(menu, &MessageMenu::OnTwitterPressed));
            Widgets::Button(e, "Facebook", &root, Build::Row(1),
                            Build::Call(menu, &MessageMenu::OnFacebookPressed));
            Widgets::Button(e, "Smile", &root, Build::Row(2),
                            Build::Call(menu, &MessageMenu::OnSmilePressed));
            // Row index 3 is left empty, which sets Back apart from the links.
            Widgets::Button(e, "Back", &root, Build::Row(4), Build::Call(menu, &MessageMenu::OnBackPressed));
        });
    return kTemplate;
}

} // namespace content
