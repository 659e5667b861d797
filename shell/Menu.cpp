/*
 * Holds the non-template half of the menu base, so the templates in Menu.h can reach the manager
 * without including MenuManager.h, which itself includes Menu.h.
 */
#include "shell/Menu.h"

#include "platform/engine/Engine.h"
#include "shell/BuildSettings.h"
#include "shell/MenuManager.h"

namespace Quillmar::UI
{

void Menu<void>::OnBackPressed()
{
    if (MenuManager* manager = MenuManager::Instance())
        manager->CloseMenu();
}

void Menu<void>::RateUS()
{
    GetEngine().App().OpenUrl(BuildSettings::Get().webLinks.rateUsUrl);
}

void Menu<void>::OpenOnManager(Menu* menu)
{
    if (MenuManager* manager = MenuManager::Instance())
        manager->OpenMenu(menu);
}

void Menu<void>::CloseOnManager()
{
    if (MenuManager* manager = MenuManager::Instance())
        manager->CloseMenu();
}

void Menu<void>::DestroyOwnObject()
{
    // Takes the whole object, not just this menu component.
    GetEngine().Destroy(&Object());
}

} // namespace Quillmar::UI
