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

/// Photo mode's row and panel templates, in the colours of the game's menus.
class PhotoModeTemplates
{
public:
    PhotoModeTemplates() = delete;

    /// Width and height of one setting row, canvas units.
    static constexpr float kRowWidth = 620.0f;
    static constexpr float kRowHeight = 44.0f;

    /// One setting row with every part (header, two labels, slider, input, toggle, dropdown,
    /// button, banner, colour swatch, 2- and 3-vector) and its row component wired to them.
    static std::shared_ptr<const engine::Template> Row();
    /// A panel window: a title bar ("Title") over a column ("Content") that rows are built into.
    static std::shared_ptr<const engine::Template> Panel();
};

} // namespace content
