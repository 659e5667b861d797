#pragma once

#include "platform/engine/Template.h"
#include "shell/Menu.h"
#include "shell/TransitionFader.h"

namespace Quillmar::UI
{

/// The menu shown when a level is won. Leaves the time scale alone.
class LevelCompleteMenu : public Menu<LevelCompleteMenu>
{
public:
    /// Transition played before the next level or a replay; empty: no transition.
    engine::TemplateRef<TransitionFader> transitionFaderTemplate;

    /// Closes this menu, plays the transition and loads the next level (after the last one, the
    /// main menu scene); no advertisement.
    void OnNextLevelPressed();
    /// Closes this menu, plays the transition, reloads the level and asks for an interstitial.
    void OnRePlayPressed();
    /// Loads the main menu scene, opens the main menu and asks for an interstitial.
    void OnMainMenuPressed();
};

} // namespace Quillmar::UI
