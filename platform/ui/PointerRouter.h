#pragma once

#include "platform/engine/Handle.h"
#include "platform/engine/KeyCode.h"
#include "platform/engine/math/Vector2.h"
#include "platform/ui/PointerHandler.h"

#include <map>
#include <vector>

namespace engine
{
class Component;
class Engine;
class SceneObject;
} // namespace engine

namespace engine::ui
{

/// Turns pointer events (mouse buttons, mouse moves, touches) at screen positions into the pointer
/// handlers' calls on the canvases' widgets. What a pointer hits is the top-most graphic under it
/// that takes pointers (see Graphic::RaycastTarget): a visible graphic hides what lies below it,
/// a fully transparent one does not. From the hit object the router asks the handlers up to the
/// canvas, as PointerHandler describes. The window and scripts feed it through PointerInput, or
/// call it directly.
class PointerRouter
{
public:
    /// Screen pixels a pressed pointer must move before a drag begins (for handlers that use it).
    static constexpr float kDragThreshold = 10.0f;

    explicit PointerRouter(Engine& engine) : m_engine(engine) {}

    /// The object of the top-most graphic under `screenPoint` that takes pointers, or null.
    static SceneObject* HitTest(Engine& engine, Vector2 screenPoint);

    /// The mouse moved to `position` (screen pixels): enter and exit, and drags of held buttons.
    void MouseMoved(Vector2 position);
    void MouseButtonDown(MouseButton button, Vector2 position);
    void MouseButtonUp(MouseButton button, Vector2 position);
    /// The mouse wheel turned by `lines` (positive y: away from the player) at the mouse position.
    void MouseScrolled(Vector2 lines);
    /// A finger touched, moved or lifted; fingers count as the left button.
    void TouchBegan(int fingerId, Vector2 position);
    void TouchMoved(int fingerId, Vector2 position);
    void TouchEnded(int fingerId, Vector2 position);

    /// A left click at one point: move, press and release there.
    void Click(Vector2 position);
    /// A left click at the centre of the object's screen rectangle; false (nothing done) when the
    /// object is in no UI tree. Whatever covers the object there takes the click instead.
    bool ClickObject(const SceneObject& object);

    /// The mouse position last fed, screen pixels.
    Vector2 MousePosition() const { return m_mousePosition; }

private:
    struct Press
    {
        MouseButton button = MouseButton::Left;
        Vector2 pressPosition;
        Vector2 lastPosition;
        Ref<Component> pressHandler;
        Ref<Component> dragHandler;
        bool dragging = false;
    };

    void Down(int pointerId, MouseButton button, Vector2 position);
    void Move(int pointerId, Vector2 position);
    void Up(int pointerId, Vector2 position);
    void Hover(std::vector<Ref<SceneObject>>& hovered, const PointerData& data, bool inside);
    PointerData DataFor(int pointerId, const Press& press, Vector2 position) const;

    Engine& m_engine;
    Vector2 m_mousePosition;
    std::map<int, Press> m_presses;
    std::vector<Ref<SceneObject>> m_mouseHovered;
    std::map<int, std::vector<Ref<SceneObject>>> m_touchHovered;
};

} // namespace engine::ui
