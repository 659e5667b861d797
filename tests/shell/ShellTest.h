#pragma once

#include "platform/engine/Engine.h"
#include "shell/FuelMenu.h"
#include "shell/GameMenu.h"
#include "shell/LevelCompleteMenu.h"
#include "shell/LevelLoseMenu.h"
#include "shell/LevelSelectMenu.h"
#include "shell/MainMenu.h"
#include "shell/MenuManager.h"
#include "shell/MessageMenu.h"
#include "shell/MissionSelectModeMenu.h"
#include "shell/PauseMenu.h"
#include "shell/SettingsMenu.h"
#include "support/EngineTest.h"

#include <functional>
#include <string>
#include <vector>

namespace shell_test
{

/// Template of a menu of class T on an object named `name`.
template <class T> engine::TemplateRef<T> MenuTemplate(const std::string& name)
{
    return engine::TemplateRef<T>(engine::MakeTemplate(name,
                                                       [name](engine::Engine& e)
                                                       {
                                                           engine::SceneObject* o = e.CreateObject(name);
                                                           o->AddComponent<T>();
                                                           return o;
                                                       }));
}

/// The ten menu templates a manager in the game's main menu scene carries.
struct MenuTemplates
{
    engine::TemplateRef<Quillmar::UI::MainMenu> main = MenuTemplate<Quillmar::UI::MainMenu>("MainMenu");
    engine::TemplateRef<Quillmar::UI::SettingsMenu> settings =
        MenuTemplate<Quillmar::UI::SettingsMenu>("SettingsMenu");
    engine::TemplateRef<Quillmar::UI::LevelSelectMenu> levelSelect =
        MenuTemplate<Quillmar::UI::LevelSelectMenu>("LevelSelectMenu");
    engine::TemplateRef<Quillmar::UI::GameMenu> game = MenuTemplate<Quillmar::UI::GameMenu>("GameMenu");
    engine::TemplateRef<Quillmar::UI::PauseMenu> pause = MenuTemplate<Quillmar::UI::PauseMenu>("PauseMenu");
    engine::TemplateRef<Quillmar::UI::LevelCompleteMenu> complete =
        MenuTemplate<Quillmar::UI::LevelCompleteMenu>("LevelCompleteMenu");
    engine::TemplateRef<Quillmar::UI::LevelLoseMenu> lose =
        MenuTemplate<Quillmar::UI::LevelLoseMenu>("LevelLoseMenu");
    engine::TemplateRef<Quillmar::UI::MissionSelectModeMenu> mode =
        MenuTemplate<Quillmar::UI::MissionSelectModeMenu>("MissionSelectModeMenu");
    engine::TemplateRef<MessageMenu> message = MenuTemplate<MessageMenu>("MessageMenu");
    engine::TemplateRef<Quillmar::UI::FuelMenu> fuel = MenuTemplate<Quillmar::UI::FuelMenu>("FuelMenu");

    void AssignAll(Quillmar::UI::MenuManager& m) const
    {
        m.mainMenuTemplate = main;
        m.settingsMenuTemplate = settings;
        m.levelSelectTemplate = levelSelect;
        m.gameMenuTemplate = game;
        m.pauseMenuTemplate = pause;
        m.levelCompleteMenuTemplate = complete;
        m.levelLoseMenuTemplate = lose;
        m.missionSelectModeMenuTemplate = mode;
        m.messageMenuTemplate = message;
        m.fuelMenuTemplate = fuel;
    }
};

using ManagerSetup = std::function<void(Quillmar::UI::MenuManager&)>;

/// Template of an object "MenuManager" whose manager is set up by `setup` before it starts.
inline std::shared_ptr<const engine::Template> ManagerTemplate(ManagerSetup setup)
{
    return engine::MakeTemplate("MenuManager",
                                [setup](engine::Engine& e)
                                {
                                    engine::SceneObject* o = e.CreateObject("MenuManager");
                                    setup(*o->AddComponent<Quillmar::UI::MenuManager>());
                                    return o;
                                });
}

/// Engine fixture with the menu manager helpers the shell's tests share.
class ShellTest : public testing_support::EngineTest
{
protected:
    MenuTemplates templates;

    /// Starts a manager with every template set (or as `setup` says).
    Quillmar::UI::MenuManager* StartManager(ManagerSetup setup = {})
    {
        if (!setup)
            setup = [this](Quillmar::UI::MenuManager& m) { templates.AssignAll(m); };
        engine::SceneObject* o = E().Instantiate(*ManagerTemplate(setup));
        return o ? o->GetComponent<Quillmar::UI::MenuManager>() : nullptr;
    }

    /// The build list the game's content makes: splash, main menu, two levels, free roam.
    /// `mainMenuScene` fills the main menu scene.
    void AddGameBuildList(std::function<void(engine::Engine&)> mainMenuScene = {})
    {
        auto& scenes = E().Scenes();
        scenes.AddToBuildList("Splash", {});
        scenes.AddToBuildList("Main_Menu", std::move(mainMenuScene));
        scenes.AddToBuildList("Level1", {});
        scenes.AddToBuildList("Level2", {});
        scenes.AddToBuildList("FreeRoam", {});
    }

    /// Loads the build-list scene at `index` and runs the frame that performs the load.
    void EnterScene(int index)
    {
        E().Scenes().Load(index);
        E().Step();
    }

    /// Object names of the stacked menus, bottom first ("<gone>" for a destroyed entry).
    static std::vector<std::string> StackNames()
    {
        const auto* manager = Quillmar::UI::MenuManager::Instance();
        return manager ? manager->StackNames() : std::vector<std::string>{};
    }

    /// Object names of the menus that are visible now.
    std::vector<std::string> VisibleMenus() const
    {
        std::vector<std::string> names;
        for (auto* menu : m_engine->FindComponents<Quillmar::UI::Menu<>>())
            names.push_back(menu->Object().Name());
        return names;
    }

    int WarningCount() const
    {
        int n = 0;
        for (const auto& line : m_log.Lines())
            n += line.level == engine::LogLevel::Warning ? 1 : 0;
        return n;
    }
};

using Names = std::vector<std::string>;

} // namespace shell_test
