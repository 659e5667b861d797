/*
 * Adds a photo mode button to the pause menu when the component first becomes active, and removes
 * it when the component is destroyed. A click restores normal time and closes the menu before it
 * opens photo mode through the UI configuration.
 */
#include "content/photomode/PauseMenuPhotoModeButton.h"

#include "content/Widgets.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ObjectSearch.h"
#include "platform/ui/Button.h"
#include "shell/PauseMenu.h"
#include "ui/UIConfiguration.h"

namespace content
{

void PauseMenuPhotoModeButton::OnFirstActive()
{
    // Without a pause menu no button is made, and m_button stays empty for OnDestroyed.
    auto* menu = engine::ObjectSearch::FindComponent<Quillmar::UI::PauseMenu>(GetEngine());
    if (!menu)
        return;
    // The handler holds a Ref and looks it up on each click, as the button belongs to the menu and
    // not to this object.
    const engine::Ref<PauseMenuPhotoModeButton> self(this);
    engine::ui::Button* button = Widgets::Button(GetEngine(), kLabel, &menu->Object(), {420.0f, 110.0f},
                                                 [self]
                                                 {
                                                     if (PauseMenuPhotoModeButton* live = self.Get())
                                                         live->OnPhotoModePressed();
                                                 });
    button->Object().Node().MakeRect().sizeDelta = {300.0f, 72.0f};
    m_button = &button->Object();
}

void PauseMenuPhotoModeButton::OnPhotoModePressed()
{
    Veldra::UIConfiguration* config = Veldra::UIConfiguration::Instance();
    if (!config || config->m_photoModeEnabled)
        return;
    if (auto* menu = engine::ObjectSearch::FindComponent<Quillmar::UI::PauseMenu>(GetEngine()))
    {
        // As Resume does, without asking for an advertisement on the way into a photograph.
        GetEngine().SetTimeScale(1.0f);
        menu->OnBackPressed();
    }
    config->ExecuteShowPhotoMode();
}

void PauseMenuPhotoModeButton::OnDestroyed()
{
    // The handle gives null if no button was made.
    if (engine::SceneObject* button = m_button.Get())
        GetEngine().Destroy(button);
}

} // namespace content
