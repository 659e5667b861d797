#pragma once

#include "platform/engine/render/Image.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace engine::ui
{

/// A picture that images draw by name.
struct Sprite
{
    /// Rgba8 pixels, top row first, straight (not premultiplied) alpha.
    engine::Image pixels;
    /// Pixels along each edge that keep their size when the sprite is drawn larger or smaller
    /// (rounded corners, frames); 0 stretches the whole picture.
    int border = 0;
};

/// The pictures of the user interface by name, filled once at start-up by the game's content and
/// read by the canvas renderer (Image::Sprite names them). They are read-only art shared by every
/// engine of the process, like files on disk.
class SpriteLibrary
{
public:
    /// Adds or replaces the sprite called `name`. Refuses, with a warning, an empty name, pictures
    /// that are empty or not Rgba8, and borders that do not fit the picture.
    static void Add(const std::string& name, Sprite sprite);
    /// The sprite called `name`, or null.
    static const Sprite* Find(std::string_view name);
    /// Grows whenever a sprite is added or replaced, so renderers know to refresh their copies.
    static std::uint64_t Revision();
};

} // namespace engine::ui
