/*
 * Owns an SDL window with an OpenGL 3.3 core context and carries SDL's events into the engine's
 * input. Create sets up video, window, context and GL functions in that order and returns null if
 * a step fails; the destructor releases them in reverse. BeginFrame makes the context current and
 * refreshes the size, PumpEvents turns queued events into key, mouse, touch and screen state, and
 * Present swaps the buffers. The pixel size kept by UpdateSize is shared: pointer and finger
 * positions and the UI's screen size are worked out from it.
 */
#include "platform/render/Window.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/ui/Screen.h"

#include <SDL.h>
#include <algorithm>
#include <optional>
#include <string>

namespace engine
{
namespace
{
// Other buttons, such as the side buttons of a mouse, give no value, and OnMouseButton then drops
// the press.
std::optional<MouseButton> MouseFromSdl(Uint8 button)
{
    switch (button)
    {
    case SDL_BUTTON_LEFT:
        return MouseButton::Left;
    case SDL_BUTTON_RIGHT:
        return MouseButton::Right;
    case SDL_BUTTON_MIDDLE:
        return MouseButton::Middle;
    default:
        return std::nullopt;
    }
}
} // namespace

std::unique_ptr<Window> Window::Create(const std::string& title, int width, int height, int vSyncCount)
{
    // SDL counts these initialisations, so each success needs one matching quit: by hand until the
    // Window object exists, by its destructor after that.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        Log::Info(std::string("No display for a window (") + SDL_GetError() + ")");
        return nullptr;
    }
    // SDL falls back to drivers that draw nowhere a player could see; those mean "no display".
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (driver == "offscreen" || driver == "dummy" || driver == "evdev")
    {
        Log::Info("No display for a window (video driver " + driver + ")");
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // SDL reads these attributes when it creates the window and the context, so they have to be
    // set before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    // From here on an early return destroys the object, and its destructor copes with a window or
    // context that is still null.
    std::unique_ptr<Window> window(new Window());
    window->m_window =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                         SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window->m_window == nullptr)
    {
        Log::Info(std::string("No window could be opened (") + SDL_GetError() + ")");
        return nullptr;
    }
    // Creating the context also makes it current, which loading the GL functions and setting the
    // swap interval below depend on.
    window->m_context = SDL_GL_CreateContext(static_cast<SDL_Window*>(window->m_window));
    if (window->m_context == nullptr)
    {
        Log::Error(std::string("The window has no OpenGL 3.3 core context (") + SDL_GetError() + ")");
        return nullptr;
    }
    if (!window->m_gl.Load([](const char* name) { return SDL_GL_GetProcAddress(name); }))
        return nullptr;
    window->ApplyVSync(vSyncCount);
    // With high DPI allowed, the drawable can have more pixels than the width and height asked
    // for, so the real size is queried.
    window->UpdateSize();
    return window;
}

Window::~Window()
{
    // The context goes before the window it was made for, and the video subsystem last, since both
    // calls need it.
    if (m_context != nullptr)
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_context));
    if (m_window != nullptr)
        SDL_DestroyWindow(static_cast<SDL_Window*>(m_window));
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// On failure the stored size stays as it was and the caller gets false, as GL calls would not
// reach this window's context.
bool Window::BeginFrame()
{
    if (SDL_GL_MakeCurrent(static_cast<SDL_Window*>(m_window), static_cast<SDL_GLContext>(m_context)) != 0)
    {
        Log::Error(std::string("Making the window's OpenGL context current failed (") + SDL_GetError() + ")");
        return false;
    }
    UpdateSize();
    return true;
}

void Window::Present()
{
    SDL_GL_SwapWindow(static_cast<SDL_Window*>(m_window));
}

// PumpEvents calls this each time, so an unchanged count returns early and the driver is only
// asked on a change. The interval applies to the context that is current.
void Window::ApplyVSync(int count)
{
    if (count == m_vSyncCount)
        return;
    m_vSyncCount = count;
    // SDL swaps on every refresh at most; a count of 2 still waits for one refresh.
    SDL_GL_SetSwapInterval(count > 0 ? 1 : 0);
}

// Keeps the last usable size when SDL reports an empty one: after 1280 x 720, a report of 0 x 0
// leaves 1280 x 720 in place, so later code does not work with a zero size.
void Window::UpdateSize()
{
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(m_window), &width, &height);
    if (width <= 0 || height <= 0 || (width == m_width && height == m_height))
        return;
    m_width = width;
    m_height = height;
}

void Window::PumpEvents(Engine& engine)
{
    Input& input = engine.GetInput();
    ApplyVSync(engine.App().Quality().vSyncCount);
    ApplyCursor(input.Cursor());
    // Works on a copy, which the finger events edit and SetTouches hands back once the queue is
    // empty.
    std::vector<Touch> touches = input.Touches();
    // Fingers that ended last frame are gone; the others stand still until an event moves them.
    std::erase_if(touches, [](const Touch& t) { return t.phase == Touch::Phase::Ended; });
    for (Touch& t : touches)
        t.phase = Touch::Phase::Stationary;
    // The second test covers a last finger that has just been removed: the copy is empty while the
    // input still holds the ended touch, so the empty list must be written back.
    bool touchesChanged = !touches.empty() || !input.Touches().empty();

    SDL_Event event;
    while (SDL_PollEvent(&event) != 0)
    {
        switch (event.type)
        {
        case SDL_QUIT:
            engine.App().Quit();
            break;
        case SDL_WINDOWEVENT:
            OnWindowEvent(event.window.event);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            OnKeyEvent(input, event.key.keysym.sym, event.type == SDL_KEYDOWN, event.key.repeat != 0);
            break;
        case SDL_MOUSEMOTION:
            OnMouseMotion(input, event.motion.x, event.motion.y);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches also arrive as synthesised mouse events; the touch events below carry them.
            if (event.button.which != SDL_TOUCH_MOUSEID)
                OnMouseButton(input, event.button.button, event.type == SDL_MOUSEBUTTONDOWN, event.button.x,
                              event.button.y);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            OnFingerEvent(touches, event);
            touchesChanged = true;
            break;
        default:
            break;
        }
    }
    if (touchesChanged)
        input.SetTouches(std::move(touches));
    // The engine's canvases lay out for the window's size as it is now.
    if (m_width > 0 && m_height > 0)
        ui::Screen::SetSize(engine, {static_cast<float>(m_width), static_cast<float>(m_height)});
}

// SDL sends this event for resizes by the user and by code alike. Updating at once means that
// later events in the same queue are converted with the new height.
void Window::OnWindowEvent(int windowEvent)
{
    if (windowEvent == SDL_WINDOWEVENT_SIZE_CHANGED)
        UpdateSize();
}

void Window::OnKeyEvent(Input& input, int sdlKey, bool down, bool repeat)
{
    const KeyCode key = KeyFromSdl(sdlKey);
    // A held key sends repeated key-down events; dropping them leaves one PressKey for each
    // physical press.
    if (key == KeyCode::None || repeat)
        return;
    if (down)
        input.PressKey(key);
    else
        input.ReleaseKey(key);
}

void Window::OnMouseMotion(Input& input, int x, int y)
{
    // SDL counts y down from the top, the engine up from the bottom: with a height of 720, y = 700
    // becomes 20.
    input.SetMousePosition({static_cast<float>(x), static_cast<float>(m_height - y)});
}

void Window::OnMouseButton(Input& input, int sdlButton, bool down, int x, int y)
{
    // Moves the pointer first so that the press is recorded at the place of the click. The
    // position is updated even for a button that is then ignored.
    OnMouseMotion(input, x, y);
    const std::optional<MouseButton> button = MouseFromSdl(static_cast<Uint8>(sdlButton));
    if (!button)
        return;
    if (down)
        input.PressMouseButton(*button);
    else
        input.ReleaseMouseButton(*button);
}

void Window::OnFingerEvent(std::vector<Touch>& touches, const SDL_Event& event)
{
    // SDL gives finger positions as fractions from the top left, so (0.25, 0.25) in a 1280 x 720
    // window becomes (320, 540).
    const Vector2 position{event.tfinger.x * static_cast<float>(m_width),
                           (1.0f - event.tfinger.y) * static_cast<float>(m_height)};
    const long long sdlId = static_cast<long long>(event.tfinger.fingerId);
    if (event.type == SDL_FINGERDOWN)
    {
        // Picks the smallest id no finger on the screen holds, because SDL's own ids can be
        // arbitrary numbers. With 0 and 2 taken, the new finger gets 1.
        int id = 0;
        while (
            std::any_of(m_fingers.begin(), m_fingers.end(), [id](const auto& f) { return f.second == id; }))
            ++id;
        m_fingers[sdlId] = id;
        touches.push_back({id, position, Touch::Phase::Began});
        return;
    }
    const auto found = m_fingers.find(sdlId);
    // A move or lift of a finger whose touch-down was not recorded has no id to update.
    if (found == m_fingers.end())
        return;
    for (Touch& t : touches)
        if (t.fingerId == found->second)
        {
            t.position = position;
            // A lifted finger stays in the list as Ended, so the engine can see the end; the next
            // PumpEvents removes it.
            t.phase = event.type == SDL_FINGERUP ? Touch::Phase::Ended : Touch::Phase::Moved;
        }
    // Must come after the loop, which still reads the id through this iterator.
    if (event.type == SDL_FINGERUP)
        m_fingers.erase(found);
}

void Window::ApplyCursor(const CursorState& cursor)
{
    // m_cursorApplied lets the first call through even when the wanted state equals the stored
    // one, so SDL is set up at least once.
    if (m_cursorApplied && cursor.lockState == m_cursor.lockState && cursor.visible == m_cursor.visible)
        return;
    m_cursor = cursor;
    m_cursorApplied = true;
    auto* window = static_cast<SDL_Window*>(m_window);
    // A locked pointer stays in the window and reports only movement; a confined one stays in the
    // window but moves freely.
    SDL_SetRelativeMouseMode(cursor.lockState == CursorLockMode::Locked ? SDL_TRUE : SDL_FALSE);
    // Locked and confined pointers both grab the window; only the locked one also has relative
    // mode on.
    SDL_SetWindowGrab(window, cursor.lockState == CursorLockMode::None ? SDL_FALSE : SDL_TRUE);
    SDL_ShowCursor(cursor.visible ? SDL_ENABLE : SDL_DISABLE);
}

KeyCode Window::KeyFromSdl(int sdlKey)
{
    // Printable keys share their character codes with SDL's key codes.
    if ((sdlKey >= SDLK_a && sdlKey <= SDLK_z) || (sdlKey >= SDLK_0 && sdlKey <= SDLK_9))
        return static_cast<KeyCode>(sdlKey);
    // Relies on F1 to F12 being consecutive in both enumerations: SDLK_F5 lies 4 after SDLK_F1 and
    // so becomes KeyCode::F1 + 4.
    if (sdlKey >= SDLK_F1 && sdlKey <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (sdlKey - SDLK_F1));
    switch (sdlKey)
    {
    case SDLK_BACKSPACE:
        return KeyCode::Backspace;
    case SDLK_TAB:
        return KeyCode::Tab;
    case SDLK_RETURN:
    // Keypad Enter is reported as Return, so the engine cannot tell the two apart.
    case SDLK_KP_ENTER:
        return KeyCode::Return;
    case SDLK_ESCAPE:
        return KeyCode::Escape;
    case SDLK_SPACE:
        return KeyCode::Space;
    case SDLK_DELETE:
        return KeyCode::Delete;
    case SDLK_UP:
        return KeyCode::UpArrow;
    case SDLK_DOWN:
        return KeyCode::DownArrow;
    case SDLK_RIGHT:
        return KeyCode::RightArrow;
    case SDLK_LEFT:
        return KeyCode::LeftArrow;
    case SDLK_RSHIFT:
        return KeyCode::RightShift;
    case SDLK_LSHIFT:
        return KeyCode::LeftShift;
    case SDLK_RCTRL:
        return KeyCode::RightControl;
    case SDLK_LCTRL:
        return KeyCode::LeftControl;
    // OnKeyEvent takes None as the sign to ignore the key, so a newly supported key needs a case
    // above.
    default:
        return KeyCode::None;
    }
}

} // namespace engine
