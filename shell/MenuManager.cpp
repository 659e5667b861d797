/*
 * Builds one copy of each assigned menu template and decides through a stack which copy is
 * visible. The main menu's copy goes straight to OpenMenu; the others wait hidden until their
 * class's Open passes them in. OpenMenu and CloseMenu change the stack and the objects' active
 * state together. Stack entries are handles that may outlive their menu, so code reading them
 * tests for null.
 */
#include "shell/MenuManager.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "shell/FuelMenu.h"
#include "shell/GameMenu.h"
#include "shell/LevelCompleteMenu.h"
#include "shell/LevelLoseMenu.h"
#include "shell/LevelSelectMenu.h"
#include "shell/MainMenu.h"
#include "shell/MessageMenu.h"
#include "shell/MissionSelectModeMenu.h"
#include "shell/PauseMenu.h"
#include "shell/SettingsMenu.h"

namespace Quillmar::UI
{

void MenuManager::OnCreated()
{
    engine::Engine& e = GetEngine();
    // Runs before the duplicate check, so a manager about to destroy itself sets the rate too.
    e.App().SetTargetFrameRate(60);
    if (_instance && _instance.Get() != this)
    {
        e.Destroy(&Object());
        // Leaving here keeps a duplicate from building a second set of menus.
        return;
    }
    // Registered before the menus are built, so handlers run by their creation already find this
    // manager through Instance().
    _instance = this;
    InitializeMenus();
    e.KeepAcrossLoads(&Object());
}

void MenuManager::OnDestroyed()
{
    // A duplicate being destroyed must not clear the live manager's registration.
    if (_instance.Get() == this)
        _instance.Reset();
}

void MenuManager::InitializeMenus()
{
    engine::Engine& e = GetEngine();
    if (!menuParent)
        menuParent = e.CreateObject("Menus");
    e.KeepAcrossLoads(menuParent.Get());

    // Declaration order of the fields: the main menu is pushed first whatever its position.
    CreateMenu(mainMenuTemplate);
    CreateMenu(settingsMenuTemplate);
    CreateMenu(levelSelectTemplate);
    CreateMenu(gameMenuTemplate);
    CreateMenu(pauseMenuTemplate);
    CreateMenu(levelCompleteMenuTemplate);
    CreateMenu(levelLoseMenuTemplate);
    CreateMenu(missionSelectModeMenuTemplate);
    CreateMenu(messageMenuTemplate);
    CreateMenu(fuelMenuTemplate);
}

template <class T> void MenuManager::CreateMenu(const engine::TemplateRef<T>& menuTemplate)
{
    if (!menuTemplate)
        return;
    // Templates are stored active, so the copy's creation handler (which registers the menu's
    // single instance) runs inside this call, before the copy is hidden below.
    engine::SceneObject* copy = GetEngine().Instantiate(*menuTemplate.Get(), menuParent.Get());
    if (!copy)
        return;
    if (menuTemplate.Get() == mainMenuTemplate.Get())
        OpenMenu(copy->GetComponent<T>());
    else
        copy->SetActive(false);
}

void MenuManager::OpenMenu(Menu<>* menuInstance)
{
    if (!menuInstance)
    {
        engine::Log::Warning("MenuManager OpenMenu Error : Invalid Menu");
        return;
    }
    // By index: a menu's disable handler may open or close menus while the stack is hidden.
    for (std::size_t i = 0; i < _menuStack.size(); ++i)
        if (Menu<>* open = _menuStack[i].Get())
            open->Object().SetActive(false);
    engine::Ref<Menu<>> shown(menuInstance);
    if (Menu<>* menu = shown.Get())
    {
        // While this call runs, the stack does not hold the new menu yet, so TopMenu still gives
        // the previous top.
        menu->Object().SetActive(true);
        // Pushing a menu twice is allowed: Main opened over [Main, Settings] gives [Main,
        // Settings, Main], and one close shows Settings again.
        _menuStack.push_back(shown);
    }
}

void MenuManager::CloseMenu()
{
    if (_menuStack.empty())
    {
        engine::Log::Warning("MenuManager CloseMenu Error : No Menus in stack");
        return;
    }
    const engine::Ref<Menu<>> top = _menuStack.back();
    // Popped before hiding, so a disable handler that opens or closes menus works on a stack
    // without this entry.
    _menuStack.pop_back();
    if (Menu<>* menu = top.Get())
        menu->Object().SetActive(false);
    // Must follow the hiding, since both entries can be the same object: closing [Main, Main]
    // hides Main and then shows it again. Closing the last menu leaves none visible.
    if (!_menuStack.empty())
        if (Menu<>* below = _menuStack.back().Get())
            below->Object().SetActive(true);
}

Menu<>* MenuManager::TopMenu() const
{
    return _menuStack.empty() ? nullptr : _menuStack.back().Get();
}

std::vector<std::string> MenuManager::StackNames() const
{
    std::vector<std::string> names;
    names.reserve(_menuStack.size());
    for (const auto& entry : _menuStack)
        names.push_back(entry ? entry->Object().Name() : "<gone>");
    return names;
}

std::string MenuManager::TopMenuName()
{
    const MenuManager* manager = Instance();
    const Menu<>* top = manager ? manager->TopMenu() : nullptr;
    return top ? top->Object().Name() : std::string();
}

} // namespace Quillmar::UI
