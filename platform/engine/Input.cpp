#include "platform/engine/Input.h"

namespace engine
{

void Input::BeginFrame()
{
    m_down.clear();
    m_up.clear();
    m_mouseDown.clear();
    m_mouseUp.clear();
    // Downs first, so that a tap fed within one frame shows both its down and its up.
    for (KeyCode k : m_pendingDown)
    {
        if (!m_held.count(k))
            m_down.insert(k);
        m_held.insert(k);
    }
    for (KeyCode k : m_pendingUp)
    {
        if (m_held.erase(k) || m_down.count(k))
            m_up.insert(k);
    }
    for (MouseButton b : m_pendingMouseDown)
    {
        if (!m_mouseHeld.count(b))
            m_mouseDown.insert(b);
        m_mouseHeld.insert(b);
    }
    for (MouseButton b : m_pendingMouseUp)
    {
        if (m_mouseHeld.erase(b) || m_mouseDown.count(b))
            m_mouseUp.insert(b);
    }
    m_pendingDown.clear();
    m_pendingUp.clear();
    m_pendingMouseDown.clear();
    m_pendingMouseUp.clear();
}

} // namespace engine
