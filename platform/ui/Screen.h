#pragma once

#include "platform/engine/math/Vector2.h"

namespace engine::ui
{

/// The size of the surface the canvases cover: the window, or the off-screen target when headless.
/// The window layer sets it on every resize; headless runs keep the default 1280 x 720.
class Screen
{
public:
    /// Width and height in pixels.
    static Vector2 Size();
    /// Sets the size in pixels; a size that is not positive in both directions is refused with a
    /// warning and the old size kept.
    static void SetSize(Vector2 pixels);
    /// The size the process starts with, 1280 x 720 pixels.
    static constexpr Vector2 DefaultSize() { return {1280.0f, 720.0f}; }
};

} // namespace engine::ui
