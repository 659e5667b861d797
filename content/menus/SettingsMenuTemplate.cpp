/*
 * Supplies the shared template of the settings menu, made on the first call. The steering and
 * music settings are each a switch component with two buttons as its faces, and clicks on those
 * faces go to the switch. Help and Back go to the menu itself.
 */
#include "content/audio/GameMixer.h"
#include "content/menus/MenuTemplate.h"
#include "content/menus/MenuTemplates.h"
#include "gameplay/ButtonSwitch.h"
#include "gameplay/ButtonSwitchBackgroundMusic.h"
#include "platform/ui/Button.h"
#include "shell/SettingsMenu.h"

namespace content
{

engine::TemplateRef<Quillmar::UI::SettingsMenu> SettingsMenuTemplate()
{
    using Quillmar::UI::SettingsMenu;
    using Build = MenuTemplate<SettingsMenu>;
    static const engine::TemplateRef<SettingsMenu> kTemplate = Build::Make(
        "SettingsMenu", "Settings",
        [](engine::Engine& e, engine::SceneObject& root, SettingsMenu& menu)
        {
            // The steering switch shows the control in use; a click changes to the other one.
            engine::SceneObject* steering = e.CreateObject("Steering Switch", &root);
            auto* control = steering->AddComponent<ButtonSwitch>();
            // Both faces use row 0 of the same parent, so they lie on top of each other and one at
            // a time is meant to show.
            auto* wheelFace = Widgets::Button(e, "Steering: Wheel", steering, Build::Row(0),
                                              Build::Call(*control, &ButtonSwitch::SwitchOn));
            auto* buttonsFace = Widgets::Button(e, "Steering: Buttons", steering, Build::Row(0),
                                                Build::Call(*control, &ButtonSwitch::SwitchOff));
            // The faces are assigned after they are made because their handlers need the switch to
            // exist first. The switch takes the scene objects, not the Button components.
            control->buttonON = &wheelFace->Object();
            control->buttonOFF = &buttonsFace->Object();

            // The music switch shows whether music plays; a click turns it off or on again.
            engine::SceneObject* musicSwitch = e.CreateObject("Music Switch", &root);
            auto* music = musicSwitch->AddComponent<ButtonSwitchBackgroundMusic>();
            // Unlike the steering switch, this one also needs the game's mixer to act on.
            music->_audioMixer = GameMixer::Get();
            auto* musicOnFace = Widgets::Button(e, "Music: On", musicSwitch, Build::Row(1),
                                                Build::Call(*music, &ButtonSwitchBackgroundMusic::SwitchOn));
            auto* musicOffFace =
                Widgets::Button(e, "Music: Off", musicSwitch, Build::Row(1),
                                Build::Call(*music, &ButtonSwitchBackgroundMusic::SwitchOff));
            music->buttonON = &musicOnFace->Object();
            music->buttonOFF = &musicOffFace->Object();

            // Row 3 stays empty between Help and Back.
            Widgets::Button(e, "Help", &root, Build::Row(2), Build::Call(menu, &SettingsMenu::OnHelpPressed));
            Widgets::Button(e, "Back", &root, Build::Row(4), Build::Call(menu, &SettingsMenu::OnBackPressed));
        });
    return kTemplate;
}

} // namespace content
