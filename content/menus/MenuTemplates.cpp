#include "content/menus/MenuTemplates.h"

#include "content/audio/GameMixer.h"
#include "content/levels/GameControllerScreen.h"
#include "content/levels/LevelEndLatch.h"
#include "content/menus/InPlayReporter.h"
#include "content/menus/LevelTransitionTemplate.h"
#include "content/menus/MenuTemplate.h"
#include "gameplay/ButtonSwitch.h"
#include "gameplay/ButtonSwitchBackgroundMusic.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "shell/FuelMenu.h"
#include "shell/GameMenu.h"
#include "shell/LevelCompleteMenu.h"
#include "shell/LevelLoseMenu.h"
#include "shell/MainMenu.h"
#include "shell/MessageMenu.h"
#include "shell/MissionSelectModeMenu.h"
#include "shell/PauseMenu.h"
#include "shell/QuitMenu.h"
#include "shell/SettingsMenu.h"

#include <utility>
#include <vector>

namespace content
{
namespace
{
using namespace Quillmar::UI;

/// One button of a menu's column: its label, its row (0 at the top) and the menu handler it calls.
template <class T> struct MenuButton
{
    const char* label;
    int row;
    void (T::*handler)();
};

/// What one menu screen shows. `more` adds, before the buttons, what a plain column of buttons
/// cannot say.
template <class T> struct MenuLayout
{
    const char* name;
    const char* title;
    std::vector<MenuButton<T>> buttons;
    typename MenuTemplate<T>::ButtonsBuilder more = {};
    typename MenuTemplate<T>::Cover cover = MenuTemplate<T>::Cover::FullScreen;
};

template <class T> engine::TemplateRef<T> Build(MenuLayout<T> layout)
{
    using Make = MenuTemplate<T>;
    return Make::Make(
        layout.name, layout.title,
        [buttons = std::move(layout.buttons), more = std::move(layout.more)](engine::Engine& e,
                                                                              engine::SceneObject& root, T& menu)
        {
            if (more)
                more(e, root, menu);
            for (const MenuButton<T>& button : buttons)
                Widgets::Button(e, button.label, &root, Make::Row(button.row), Make::Call(menu, button.handler));
        },
        layout.cover);
}

/// The steering switch of the settings shows the control in use; a click changes to the other one.
void AddSteeringSwitch(engine::Engine& e, engine::SceneObject& root, SettingsMenu&)
{
    using Make = MenuTemplate<ButtonSwitch>;
    engine::SceneObject* steering = e.CreateObject("Steering Switch", &root);
    auto* control = steering->AddComponent<ButtonSwitch>();
    auto* wheelFace =
        Widgets::Button(e, "Steering: Wheel", steering, Make::Row(0), Make::Call(*control, &ButtonSwitch::SwitchOn));
    auto* buttonsFace = Widgets::Button(e, "Steering: Buttons", steering, Make::Row(0),
                                        Make::Call(*control, &ButtonSwitch::SwitchOff));
    control->buttonON = &wheelFace->Object();
    control->buttonOFF = &buttonsFace->Object();
}

/// The music switch shows whether music plays; a click turns it off or on again.
void AddMusicSwitch(engine::Engine& e, engine::SceneObject& root)
{
    using Make = MenuTemplate<ButtonSwitchBackgroundMusic>;
    engine::SceneObject* musicSwitch = e.CreateObject("Music Switch", &root);
    auto* music = musicSwitch->AddComponent<ButtonSwitchBackgroundMusic>();
    music->_audioMixer = GameMixer::Get();
    auto* onFace = Widgets::Button(e, "Music: On", musicSwitch, Make::Row(1),
                                   Make::Call(*music, &ButtonSwitchBackgroundMusic::SwitchOn));
    auto* offFace = Widgets::Button(e, "Music: Off", musicSwitch, Make::Row(1),
                                    Make::Call(*music, &ButtonSwitchBackgroundMusic::SwitchOff));
    music->buttonON = &onFace->Object();
    music->buttonOFF = &offFace->Object();
}

/// The settings carry the steering switch and the music switch above their buttons.
void AddSettingsSwitches(engine::Engine& e, engine::SceneObject& root, SettingsMenu& menu)
{
    AddSteeringSwitch(e, root, menu);
    AddMusicSwitch(e, root);
}

/// The in-game menu holds the level's driving screen (each level mounts its own in the slot), so
/// the controls hide and show with the menu stack; while it is up the ad network knows the player
/// is driving.
void HoldDrivingScreen(engine::Engine& e, engine::SceneObject& root, GameMenu&)
{
    engine::SceneObject* slot = e.CreateObject(GameControllerScreen::kMenuSlot, &root);
    engine::RectLayout& rect = slot->Node().MakeRect();
    rect.anchorMin = {0.0f, 0.0f};
    rect.anchorMax = {1.0f, 1.0f};
    rect.sizeDelta = {0.0f, 0.0f};
    root.AddComponent<InPlayReporter>();
}

/// Next Level and Replay play the level transition while the level loads.
void SetTransition(engine::Engine&, engine::SceneObject&, LevelCompleteMenu& menu)
{
    menu.transitionFaderTemplate = LevelTransitionTemplate::Get();
}

/// The quit confirmation sits above every menu.
void DrawAboveMenus(engine::Engine&, engine::SceneObject& root, QuitMenu&)
{
    root.GetComponent<engine::ui::Canvas>()->SetSortOrder(100);
}
} // namespace

// Every menu screen of the game, one entry each: object name, title, its column of buttons, and
// anything beyond buttons. Each template is built once per process and shared by every menu
// manager that names it.

engine::TemplateRef<MainMenu> MainMenuTemplate()
{
    static const auto kTemplate = Build<MainMenu>({"MainMenu",
                                                   "Ridgehaul",
                                                   {{"Play", 0, &MainMenu::OnPlayPressed},
                                                    {"Settings", 1, &MainMenu::OnSettingsPressed},
                                                    {"Messages", 2, &MainMenu::OnMessagePressed},
                                                    {"Rate Us", 3, &MainMenu::RateUS},
                                                    {"Quit", 4, &MainMenu::OnApplicationQuitPressed}}});
    return kTemplate;
}

engine::TemplateRef<SettingsMenu> SettingsMenuTemplate()
{
    static const auto kTemplate = Build<SettingsMenu>({"SettingsMenu",
                                                       "Settings",
                                                       {{"Help", 2, &SettingsMenu::OnHelpPressed},
                                                        {"Back", 4, &SettingsMenu::OnBackPressed}},
                                                       AddSettingsSwitches});
    return kTemplate;
}

engine::TemplateRef<GameMenu> GameMenuTemplate()
{
    // No backdrop: the level shows around the driving screen, whose pause button calls this menu's
    // handler.
    static const auto kTemplate =
        Build<GameMenu>({"GameMenu", "", {}, HoldDrivingScreen, MenuTemplate<GameMenu>::Cover::None});
    return kTemplate;
}

engine::TemplateRef<PauseMenu> PauseMenuTemplate()
{
    static const auto kTemplate = Build<PauseMenu>({"PauseMenu",
                                                    "Paused",
                                                    {{"Resume", 0, &PauseMenu::OnResumePressed},
                                                     {"Restart", 1, &PauseMenu::OnRestartPressed},
                                                     {"Settings", 2, &PauseMenu::OnSettingsPressed},
                                                     {"Main Menu", 3, &PauseMenu::OnMainMenuPressed},
                                                     {"Quit", 4, &PauseMenu::OnQuitPressed}}});
    return kTemplate;
}

engine::TemplateRef<LevelCompleteMenu> LevelCompleteMenuTemplate()
{
    static const auto kTemplate =
        Build<LevelCompleteMenu>({"LevelCompleteMenu",
                                  "Level Complete",
                                  {{"Next Level", 0, &LevelCompleteMenu::OnNextLevelPressed},
                                   {"Replay", 1, &LevelCompleteMenu::OnRePlayPressed},
                                   {"Main Menu", 2, &LevelCompleteMenu::OnMainMenuPressed}},
                                  SetTransition});
    return kTemplate;
}

engine::TemplateRef<LevelLoseMenu> LevelLoseMenuTemplate()
{
    // Under the title, how the level was lost: the failure zone that opened the menu writes it.
    const auto addReason = [](engine::Engine& e, engine::SceneObject& root, LevelLoseMenu&)
    { Widgets::Label(e, LevelEndLatch::kLossReasonLabel, "", &root, {0.0f, 190.0f}, 28); };
    static const auto kTemplate = Build<LevelLoseMenu>({"LevelLoseMenu",
                                                        "Level Failed",
                                                        {{"Replay", 0, &LevelLoseMenu::OnReplayPressed},
                                                         {"Main Menu", 1, &LevelLoseMenu::OnMainMenuPressed}},
                                                        addReason});
    return kTemplate;
}

engine::TemplateRef<MissionSelectModeMenu> MissionSelectModeMenuTemplate()
{
    static const auto kTemplate =
        Build<MissionSelectModeMenu>({"MissionSelectModeMenu",
                                      "Select Mode",
                                      {{"Missions", 0, &MissionSelectModeMenu::OnMissionModeSelect},
                                       {"Free Roam", 1, &MissionSelectModeMenu::OnFreeRoamModeSelect},
                                       {"Back", 4, &MissionSelectModeMenu::OnBackPressed}}});
    return kTemplate;
}

engine::TemplateRef<MessageMenu> MessageMenuTemplate()
{
    static const auto kTemplate = Build<MessageMenu>({"MessageMenu",
                                                      "Follow Us",
                                                      {{"Twitter", 0, &MessageMenu::OnTwitterPressed},
                                                       {"Facebook", 1, &MessageMenu::OnFacebookPressed},
                                                       {"Smile", 2, &MessageMenu::OnSmilePressed},
                                                       {"Back", 4, &MessageMenu::OnBackPressed}}});
    return kTemplate;
}

engine::TemplateRef<FuelMenu> FuelMenuTemplate()
{
    static const auto kTemplate = Build<FuelMenu>({"FuelMenu",
                                                   "Out of Fuel",
                                                   {{"Get Fuel", 0, &FuelMenu::OnGetFuelPressed},
                                                    {"Restart", 1, &FuelMenu::OnRestartPressed},
                                                    {"Main Menu", 2, &FuelMenu::OnMainMenuPressed}}});
    return kTemplate;
}

engine::TemplateRef<QuitMenu> QuitMenuTemplate()
{
    static const auto kTemplate = Build<QuitMenu>({"QuitMenu",
                                                   "Quit the game?",
                                                   {{"Exit Game", 1, &QuitMenu::OnQuitPressed},
                                                    {"Cancel", 2, &QuitMenu::OnCancelPressed}},
                                                   DrawAboveMenus});
    return kTemplate;
}

} // namespace content
