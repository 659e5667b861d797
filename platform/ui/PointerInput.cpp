/*
 * Turns each frame's polled input into router calls. Mouse movement goes first, then buttons, then
 * touches, which are compared with the fingers remembered from the last frame to tell a new touch
 * from a moved or lifted one.
 */
#include "platform/ui/PointerInput.h"

#include "platform/engine/Engine.h"

namespace engine::ui
{

PointerRouter& PointerInput::Router()
{
    // Created on first use, so a script may ask for the router before this component's first
    // frame.
    if (!m_router)
        m_router = std::make_unique<PointerRouter>(GetEngine());
    return *m_router;
}

void PointerInput::OnFrame()
{
    const Input& input = GetEngine().GetInput();
    PointerRouter& router = Router();
    const Vector2 mouse = input.MousePosition();
    // The first frame reports the mouse even if it rests at the router's initial position.
    if (!m_seenMouse || mouse != router.MousePosition())
    {
        m_seenMouse = true;
        router.MouseMoved(mouse);
    }
    m_scenePointer.Update(GetEngine(), mouse, PointerRouter::HitTest(GetEngine(), mouse) != nullptr);
    for (MouseButton b : {MouseButton::Left, MouseButton::Right, MouseButton::Middle})
    {
        // Down goes before up, so a press and release within one frame still make a click.
        if (input.GetMouseButtonDown(b))
            router.MouseButtonDown(b, mouse);
        if (input.GetMouseButtonUp(b))
            router.MouseButtonUp(b, mouse);
    }

    std::map<int, Vector2> now;
    for (const Touch& t : input.Touches())
    {
        const bool known = m_touches.count(t.fingerId) > 0;
        if (t.phase == Touch::Phase::Ended)
        {
            if (!known) // a tap within one frame
                router.TouchBegan(t.fingerId, t.position);
            router.TouchEnded(t.fingerId, t.position);
            continue;
        }
        if (!known)
            router.TouchBegan(t.fingerId, t.position);
        else if (t.position != m_touches[t.fingerId])
            router.TouchMoved(t.fingerId, t.position);
        now[t.fingerId] = t.position;
    }
    // A finger that vanished without an ended phase was lifted where it was last seen.
    for (const auto& [finger, position] : m_touches)
        if (!now.count(finger))
        {
            // A finger that ended normally is also absent from the new map; without this check its
            // end would be sent twice.
            bool endedThisFrame = false;
            for (const Touch& t : input.Touches())
                endedThisFrame |= t.fingerId == finger;
            if (!endedThisFrame)
                router.TouchEnded(finger, position);
        }
    m_touches = std::move(now);
}

} // namespace engine::ui
