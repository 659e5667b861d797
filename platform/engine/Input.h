#pragma once

#include "platform/engine/Cursor.h"
#include "platform/engine/KeyCode.h"
#include "platform/engine/math/Vector2.h"

#include <set>
#include <vector>

namespace engine
{

/// One finger on the screen.
struct Touch
{
    int fingerId = 0;
    Vector2 position; ///< screen pixels, origin bottom-left
    enum class Phase
    {
        Began,
        Moved,
        Stationary,
        Ended,
    } phase = Phase::Began;
};

/// The input state of one frame. The window or a script feeds events between frames; the engine
/// turns them into this frame's state at the start of the frame.
class Input
{
public:
    /// True in the frame the key went down.
    bool GetKeyDown(KeyCode key) const { return m_down.count(key) > 0; }
    /// True while the key is held (including the frame it went down).
    bool GetKey(KeyCode key) const { return m_held.count(key) > 0; }
    /// True in the frame the key was released.
    bool GetKeyUp(KeyCode key) const { return m_up.count(key) > 0; }
    bool AnyKeyDown() const { return !m_down.empty() || !m_mouseDown.empty(); }
    /// The keys that went down in this frame (a session recorder reads them).
    const std::set<KeyCode>& KeysDown() const { return m_down; }
    /// The keys released in this frame.
    const std::set<KeyCode>& KeysUp() const { return m_up; }

    bool GetMouseButtonDown(MouseButton b) const { return m_mouseDown.count(b) > 0; }
    bool GetMouseButton(MouseButton b) const { return m_mouseHeld.count(b) > 0; }
    bool GetMouseButtonUp(MouseButton b) const { return m_mouseUp.count(b) > 0; }
    /// Mouse position in screen pixels, origin bottom-left.
    Vector2 MousePosition() const { return m_mousePosition; }
    const std::vector<Touch>& Touches() const { return m_touches; }

    // Feeding, between frames.
    void PressKey(KeyCode key) { m_pendingDown.push_back(key); }
    void ReleaseKey(KeyCode key) { m_pendingUp.push_back(key); }
    /// Press and release within one frame: down and up both show in the next frame.
    void TapKey(KeyCode key)
    {
        PressKey(key);
        ReleaseKey(key);
    }
    void PressMouseButton(MouseButton b) { m_pendingMouseDown.push_back(b); }
    void ReleaseMouseButton(MouseButton b) { m_pendingMouseUp.push_back(b); }
    void SetMousePosition(Vector2 p) { m_mousePosition = p; }
    void SetTouches(std::vector<Touch> touches) { m_touches = std::move(touches); }

    /// What the game asks of the mouse pointer (lock and visibility); the window applies it.
    CursorState& Cursor() { return m_cursor; }
    const CursorState& Cursor() const { return m_cursor; }

    /// Applies the events fed since the last frame. Called by the engine at the start of a frame.
    void BeginFrame();

private:
    std::set<KeyCode> m_down, m_held, m_up;
    std::set<MouseButton> m_mouseDown, m_mouseHeld, m_mouseUp;
    std::vector<KeyCode> m_pendingDown, m_pendingUp;
    std::vector<MouseButton> m_pendingMouseDown, m_pendingMouseUp;
    Vector2 m_mousePosition;
    std::vector<Touch> m_touches;
    CursorState m_cursor;
};

} // namespace engine
