/*
 * Checks how SDL key codes turn into the engine's own, by name for a spread of keys and by raw
 * number for two of them.
 */
#include "platform/render/Window.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace
{
using engine::KeyCode;
using engine::Window;

TEST(WindowKeysTest, SdlKeysMapToTheGameKeyCodes)
{
    struct Case
    {
        int sdl;
        KeyCode key;
    };
    // F13 and Caps Lock must come back as None, not as some neighbouring key.
    for (const Case& c :
         {Case{SDLK_ESCAPE, KeyCode::Escape}, Case{SDLK_SPACE, KeyCode::Space}, Case{SDLK_u, KeyCode::U},
          Case{SDLK_a, KeyCode::A}, Case{SDLK_z, KeyCode::Z}, Case{SDLK_0, KeyCode::Alpha0},
          Case{SDLK_F1, KeyCode::F1}, Case{SDLK_F11, KeyCode::F11}, Case{SDLK_F12, KeyCode::F12},
          Case{SDLK_LEFT, KeyCode::LeftArrow}, Case{SDLK_UP, KeyCode::UpArrow},
          Case{SDLK_RETURN, KeyCode::Return}, Case{SDLK_LSHIFT, KeyCode::LeftShift},
          Case{SDLK_F13, KeyCode::None}, Case{SDLK_CAPSLOCK, KeyCode::None}})
        EXPECT_EQ(Window::KeyFromSdl(c.sdl), c.key) << c.sdl;
    // The comparisons above would survive a renumbering of KeyCode; these pin the integers.
    EXPECT_EQ(static_cast<int>(Window::KeyFromSdl(SDLK_F11)), 292);
    EXPECT_EQ(static_cast<int>(Window::KeyFromSdl(SDLK_F12)), 293);
}

} // namespace
