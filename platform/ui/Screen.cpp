#include "platform/ui/Screen.h"

#include "platform/engine/Log.h"

#include <cmath>
#include <string>

namespace engine::ui
{

namespace
{
// One surface per process: the windowed game has one window and headless runs one target.
Vector2 g_screenSize = Screen::DefaultSize();
} // namespace

Vector2 Screen::Size()
{
    return g_screenSize;
}

void Screen::SetSize(Vector2 pixels)
{
    if (!(pixels.x > 0.0f && pixels.y > 0.0f) || !std::isfinite(pixels.x) || !std::isfinite(pixels.y))
    {
        Log::Warning("Screen size " + std::to_string(pixels.x) + " x " + std::to_string(pixels.y) +
                     " refused: both sides must be positive");
        return;
    }
    g_screenSize = pixels;
}

} // namespace engine::ui
