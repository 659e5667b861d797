#pragma once

#include "platform/engine/Cursor.h"
#include "platform/engine/Input.h"
#include "platform/engine/KeyCode.h"
#include "platform/render/GlFunctions.h"
#include "platform/render/RenderSurface.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

union SDL_Event;

namespace engine
{

class Engine;

/// A desktop window with an OpenGL 3.3 core context, through SDL2. It is the screen of a windowed
/// run: the renderer draws into its back buffer and Present() swaps. PumpEvents() feeds the
/// engine's input (keys with the game's key codes, mouse buttons and position, touches), applies the
/// game's cursor lock and visibility, and keeps the UI screen size in step with the window.
class Window final : public RenderSurface
{
public:
    /// Opens a resizable window of `width` x `height` pixels. Gives null, with an information line
    /// in the log, when there is no display (run headless then).
    static std::unique_ptr<Window> Create(const std::string& title, int width, int height, int vSyncCount);
    ~Window() override;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    const GlFunctions& Gl() const override { return m_gl; }
    bool BeginFrame() override;
    GLuint Framebuffer() const override { return 0; }
    int Width() const override { return m_width; }
    int Height() const override { return m_height; }
    void Present() override;

    /// Handles the window events since the last call: input goes to `engine`'s input, closing the
    /// window asks the application to quit, the vertical sync follows the quality settings.
    void PumpEvents(Engine& engine);

    /// The game's key code for an SDL key code; KeyCode::None for keys the game does not name.
    static KeyCode KeyFromSdl(int sdlKey);

private:
    Window() = default;
    void ApplyVSync(int count);
    void UpdateSize();
    // One handler per family of window events.
    void OnWindowEvent(int windowEvent);
    void OnKeyEvent(Input& input, int sdlKey, bool down, bool repeat);
    void OnMouseMotion(Input& input, int x, int y);
    void OnMouseButton(Input& input, int sdlButton, bool down, int x, int y);
    void OnFingerEvent(std::vector<Touch>& touches, const SDL_Event& event);
    /// Applies the game's cursor lock and visibility when they changed.
    void ApplyCursor(const CursorState& cursor);

    void* m_window = nullptr;  ///< SDL_Window*, kept opaque so users do not see SDL's headers
    void* m_context = nullptr; ///< SDL_GLContext
    GlFunctions m_gl;
    int m_width = 0;
    int m_height = 0;
    int m_vSyncCount = -1;
    CursorState m_cursor;
    bool m_cursorApplied = false;
    std::map<long long, int> m_fingers; ///< SDL finger id to the game's finger id
};

} // namespace engine
