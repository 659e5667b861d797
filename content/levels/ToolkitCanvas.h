#pragma once

#include "platform/engine/Template.h"

#include <memory>

namespace engine
{
class Engine;
class SceneObject;
} // namespace engine

namespace content
{

/// The world toolkit's interface in free roam: the toolkit's canvas with its configuration (the
/// help text on U; its pause-menu key is left unset, so Escape stays the game's back key and the
/// game's pause menu the only pause), a draggable information window whose controls carry
/// tooltips, the tooltip manager, and F12 screenshots with their notice.
class ToolkitCanvas
{
public:
    /// Object names, for scenarios and tests.
    static constexpr const char* kCanvas = "Veldra UI";
    static constexpr const char* kHelpText = "Controls Text Layout";
    static constexpr const char* kInformationWindow = "Information Window";
    static constexpr const char* kTooltipBox = "Tooltip";
    static constexpr const char* kNotice = "Screenshot Saved Text";

    /// The help text's lines.
    static constexpr const char* kHelp = "U  show or hide this help\n"
                                         "W A S D or arrows  drive\n"
                                         "F11  photo mode\n"
                                         "F12  take a screenshot\n"
                                         "Escape  back to the menu";

    /// Creates the objects in the active scene; call after the scene's camera exists.
    static void Build(engine::Engine& engine);
    /// The tooltip manager with its box, on a canvas above every other.
    static std::shared_ptr<const engine::Template> TooltipManagerTemplate();
};

} // namespace content
