#pragma once

#include "platform/engine/Component.h"

/// Loads the next scene of the build list straight through the engine and opens the in-game menu.
class TempLeveleOpen : public engine::Component
{
public:
    /// Loads the scene after the active one (no validation) and opens the in-game menu. Bound to
    /// a button.
    void OpenLevel();
};
