#pragma once

#include "platform/engine/math/Vector2.h"

namespace engine
{
class Engine;
}

namespace engine::ui
{

/// The size of the surface an engine's canvases cover: its window, or the off-screen picture it
/// draws when headless. Each engine has its own; a new engine starts at DefaultSize(). The window
/// sets it whenever its size changes; the off-screen surface takes it at the start of each frame.
class Screen
{
public:
    /// Width and height in pixels of this engine's screen.
    static Vector2 Size(const Engine& engine);
    /// Sets the size in pixels; a size that is not positive in both directions is refused with a
    /// warning and the old size kept.
    static void SetSize(Engine& engine, Vector2 pixels);
    /// The same for Engine::Current(), for code with no engine at hand; DefaultSize() (and
    /// nothing set) when there is no engine.
    static Vector2 Size();
    static void SetSize(Vector2 pixels);
    /// The size an engine's screen starts with, 1280 x 720 pixels.
    static constexpr Vector2 DefaultSize() { return {1280.0f, 720.0f}; }
};

} // namespace engine::ui
