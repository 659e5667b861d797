#pragma once

#include "platform/engine/math/Color.h"
#include "platform/engine/math/Vector2.h"

#include <functional>
#include <string>

namespace engine
{
class Engine;
class SceneObject;
} // namespace engine

namespace engine::ui
{
class Button;
class Image;
class Text;
} // namespace engine::ui

namespace content
{

/// Builds the plain widgets the game's screens are made of. Positions and sizes are canvas units
/// of a 1280 x 720 reference screen, relative to the parent's centre. Works both in scene builders
/// and in template factories.
class Widgets
{
public:
    /// An object with a canvas covering the screen; higher sort orders draw on top.
    static engine::SceneObject* Canvas(engine::Engine& engine, std::string name,
                                       engine::SceneObject* parent = nullptr, int sortOrder = 0);
    /// A plain coloured rectangle filling its parent.
    static engine::ui::Image* Backdrop(engine::Engine& engine, std::string name, engine::SceneObject* parent,
                                       engine::Color color);
    /// The mountain picture behind full-screen menus, filling its parent.
    static engine::ui::Image* MenuBackground(engine::Engine& engine, engine::SceneObject* parent);
    /// A picture from the sprite library in its own colours, centred at `position` of its parent's
    /// rectangle anchored at `anchor` (fractions of the parent). The pointer goes through it.
    static engine::ui::Image* Icon(engine::Engine& engine, std::string name, const char* sprite,
                                   engine::SceneObject* parent, engine::Vector2 position,
                                   engine::Vector2 size, engine::Vector2 anchor = {0.5f, 0.5f});
    /// Shows `sprite` in its own colours on an existing image (a control's face).
    static void Dress(engine::ui::Image& image, const char* sprite);
    /// A text label centred at `position`.
    static engine::ui::Text* Label(engine::Engine& engine, std::string name, std::string text,
                                   engine::SceneObject* parent, engine::Vector2 position, int fontSize = 32);
    /// A button showing `label`, centred at `position`; a click plays the menu click and calls
    /// `onClick`.
    static engine::ui::Button* Button(engine::Engine& engine, std::string label, engine::SceneObject* parent,
                                      engine::Vector2 position, std::function<void()> onClick);

    /// Size of a menu button, canvas units.
    static constexpr engine::Vector2 kButtonSize{360.0f, 72.0f};
    /// Distance between the centres of stacked menu buttons, canvas units.
    static constexpr float kButtonSpacing = 90.0f;
};

} // namespace content
