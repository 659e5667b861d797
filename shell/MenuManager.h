#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Template.h"
#include "shell/Menu.h"

#include <string>
#include <vector>

namespace engine
{
class SceneObject;
}

class MessageMenu;

namespace Quillmar::UI
{

class MainMenu;
class SettingsMenu;
class LevelSelectMenu;
class GameMenu;
class PauseMenu;
class LevelCompleteMenu;
class LevelLoseMenu;
class MissionSelectModeMenu;
class FuelMenu;

/// The one menu stack of the run. At creation it copies every menu template under one parent
/// kept across scene loads, opens the main menu and hides the rest; opening hides every stacked
/// menu and shows the new top, closing pops and shows the one below. Kept across scene loads; a
/// second manager destroys its own object at creation.
class MenuManager : public engine::Component
{
public:
    /// Template of the main menu; the only menu opened at start. Empty: no main menu.
    engine::TemplateRef<MainMenu> mainMenuTemplate;
    /// Template of the settings menu.
    engine::TemplateRef<SettingsMenu> settingsMenuTemplate;
    /// Template of the level select menu.
    engine::TemplateRef<LevelSelectMenu> levelSelectTemplate;
    /// Template of the in-game menu.
    engine::TemplateRef<GameMenu> gameMenuTemplate;
    /// Template of the pause menu.
    engine::TemplateRef<PauseMenu> pauseMenuTemplate;
    /// Template of the level complete menu.
    engine::TemplateRef<LevelCompleteMenu> levelCompleteMenuTemplate;
    /// Template of the level lose menu.
    engine::TemplateRef<LevelLoseMenu> levelLoseMenuTemplate;
    /// Template of the mode select menu.
    engine::TemplateRef<MissionSelectModeMenu> missionSelectModeMenuTemplate;
    /// Template of the social links menu.
    engine::TemplateRef<MessageMenu> messageMenuTemplate;
    /// Template of the fuel menu.
    engine::TemplateRef<FuelMenu> fuelMenuTemplate;
    /// Object under which every menu copy is created; empty: an object "Menus" is made at start.
    engine::Ref<engine::SceneObject> menuParent;

    /// The live manager, or null.
    static MenuManager* Instance() { return _instance.Get(); }

    /// Hides every menu on the stack, shows `menuInstance` and pushes it (also when it is on the
    /// stack already). A null menu logs a warning and changes nothing.
    void OpenMenu(Menu<>* menuInstance);
    /// Pops and hides the top menu and shows the new top. An empty stack logs a warning.
    void CloseMenu();

    /// The opened menus, bottom first; the last entry is the visible one.
    const std::vector<engine::Ref<Menu<>>>& MenuStack() const { return _menuStack; }
    /// The visible menu: the top of the stack, or null when the stack is empty or its top is gone.
    Menu<>* TopMenu() const;
    /// Object names of the stacked menus, bottom first; a destroyed entry reads "<gone>".
    std::vector<std::string> StackNames() const;

    /// Object name of the live manager's top menu; empty without a manager or an open menu.
    static std::string TopMenuName();
    /// Whether the live manager's top menu is a T; false without a manager or an open menu.
    template <class T> static bool TopMenuIs()
    {
        const MenuManager* manager = Instance();
        return manager && dynamic_cast<const T*>(manager->TopMenu()) != nullptr;
    }

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    void InitializeMenus();
    template <class T> void CreateMenu(const engine::TemplateRef<T>& menuTemplate);

    inline static engine::Ref<MenuManager> _instance;
    std::vector<engine::Ref<Menu<>>> _menuStack;
};

} // namespace Quillmar::UI
