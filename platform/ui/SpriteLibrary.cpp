/*
 * Holds one process-wide table of named sprites together with a revision counter. Add checks a
 * sprite before storing it and raises the counter, which readers can compare to notice changes.
 */
#include "platform/ui/SpriteLibrary.h"

#include "platform/engine/Log.h"

#include <algorithm>
#include <map>

namespace engine::ui
{
namespace
{
struct Library
{
    // The transparent comparator lets Find look up a string_view without building a std::string.
    std::map<std::string, Sprite, std::less<>> sprites;
    std::uint64_t revision = 0;
};

Library& Shared()
{
    static Library library;
    return library;
}
} // namespace

void SpriteLibrary::Add(const std::string& name, Sprite sprite)
{
    const engine::Image& pixels = sprite.pixels;
    // The border is taken from both sides, so a border of 8 needs at least 16 pixels on the
    // shorter edge.
    const bool usable = !name.empty() && !pixels.Empty() && pixels.Format() == PixelFormat::Rgba8 &&
                        sprite.border >= 0 && sprite.border * 2 <= std::min(pixels.Width(), pixels.Height());
    if (!usable)
    {
        Log::Warning("Sprite \"" + name + "\" refused: it needs a name, Rgba8 pixels and a border that fits");
        return;
    }
    Library& library = Shared();
    // Map entries stay in place when others are added, so pointers from Find remain usable;
    // replacing a sprite changes the object they point to.
    library.sprites[name] = std::move(sprite);
    ++library.revision;
}

const Sprite* SpriteLibrary::Find(std::string_view name)
{
    const Library& library = Shared();
    const auto found = library.sprites.find(name);
    return found == library.sprites.end() ? nullptr : &found->second;
}

std::uint64_t SpriteLibrary::Revision()
{
    return Shared().revision;
}

} // namespace engine::ui
