#pragma once

#include "platform/engine/math/Color.h"

#include <string>

namespace engine::loading
{

/// How one kind of loading screen looks and how long it stays at least. Plain data: the game
/// registers its styles by name; "Standard" always exists.
struct LoadingScreenStyle
{
    /// Name the game asks for, e.g. "Standard".
    std::string name = "Standard";
    /// Full-screen backdrop colour (drawn under the picture).
    Color backgroundColor = Color::Black();
    /// Picture of the backdrop; empty draws the plain colour.
    std::string backgroundSprite;
    /// Caption shown while the scene loads.
    std::string caption = "Loading...";
    /// Real seconds the screen stays at least, so a fast load does not flash it; >= 0.
    float minimumDisplaySeconds = 0.5f;
};

} // namespace engine::loading
