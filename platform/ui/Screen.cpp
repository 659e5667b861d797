/*
 * Keeps one size per engine among that engine's services. Reading falls back to the default when
 * none is stored, and the overloads without an engine forward to the current one.
 */
#include "platform/ui/Screen.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

#include <cmath>
#include <string>

namespace engine::ui
{

namespace
{
/// The service that holds an engine's screen size; an engine without one has the default.
struct ScreenSize
{
    Vector2 pixels = Screen::DefaultSize();
};
} // namespace

Vector2 Screen::Size(const Engine& engine)
{
    const ScreenSize* size = engine.Services().Find<ScreenSize>();
    return size ? size->pixels : DefaultSize();
}

void Screen::SetSize(Engine& engine, Vector2 pixels)
{
    // The negated comparison also catches NaN, which fails every `>`; the isfinite tests then stop
    // infinity. So 0 x 720 is refused, and the return leaves the stored size as it was.
    if (!(pixels.x > 0.0f && pixels.y > 0.0f) || !std::isfinite(pixels.x) || !std::isfinite(pixels.y))
    {
        Log::Warning("Screen size " + std::to_string(pixels.x) + " x " + std::to_string(pixels.y) +
                     " refused: both sides must be positive");
        return;
    }
    engine.Services().Get<ScreenSize>().pixels = pixels;
}

Vector2 Screen::Size()
{
    const Engine* engine = Engine::Current();
    return engine ? Size(*engine) : DefaultSize();
}

void Screen::SetSize(Vector2 pixels)
{
    if (Engine* engine = Engine::Current())
        SetSize(*engine, pixels);
}

} // namespace engine::ui
