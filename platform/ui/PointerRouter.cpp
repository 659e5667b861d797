/*
 * Turns pointer movement, presses and wheel turns into calls on the handlers of the objects under
 * the pointer. HitTest finds the topmost graphic, ChainUp lists its ancestors, and FirstHandler
 * picks who receives a press, drag or scroll, while hovering reaches every handler in the chain.
 * Down records a press under its pointer id, Move may turn it into a drag, and Up removes it and
 * ends both. Handlers are held through references and looked up again around calls, since a call
 * may destroy objects.
 */
#include "platform/ui/PointerRouter.h"

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"

#include <algorithm>

namespace engine::ui
{

namespace
{

// Left, right and middle become -1, -2 and -3. Finger ids start at 0, so mouse and touch presses
// share one map without colliding.
int MousePointerId(MouseButton button)
{
    return -1 - static_cast<int>(button);
}

PointerHandler* AsHandler(Component* c)
{
    return c ? dynamic_cast<PointerHandler*>(c) : nullptr;
}

// Only the object's own graphics count. One that is fully transparent or not a raycast target lets
// the pointer through to what lies behind.
bool TakesPointer(const SceneObject& object)
{
    for (const auto& c : object.Components())
        if (const auto* g = dynamic_cast<const Graphic*>(c.get()))
            if (g->IsActiveAndEnabled() && g->RaycastTarget() && g->DrawnAlpha() > 0.0f)
                return true;
    return false;
}

/// The objects from `hit` up to its root canvas's object, hit first.
std::vector<SceneObject*> ChainUp(SceneObject* hit)
{
    std::vector<SceneObject*> chain;
    if (!hit)
        return chain;
    // The canvas's own object is included in the chain. Without a root canvas the walk goes on to
    // the topmost parent.
    const Canvas* root = Canvas::RootCanvasOf(*hit);
    for (SceneObject* o = hit; o; o = o->Parent())
    {
        chain.push_back(o);
        if (root && o == &root->Object())
            break;
    }
    return chain;
}

enum class Wants
{
    Press,
    Drag,
    Scroll,
};

/// The first live handler up the chain that accepts the pointer and wants this kind of event.
Component* FirstHandler(const std::vector<SceneObject*>& chain, Wants wants)
{
    // The nearest object wins, then component order within it. A handler that refuses the pointer
    // is passed over, not treated as a barrier, so the search continues with its neighbours and
    // ancestors.
    for (SceneObject* o : chain)
        for (const auto& c : o->Components())
        {
            PointerHandler* h = AsHandler(c.get());
            if (!h || !c->IsActiveAndEnabled() || !h->AcceptsPointer())
                continue;
            if ((wants == Wants::Press && h->ReceivesPress()) ||
                (wants == Wants::Drag && h->ReceivesDrag()) ||
                (wants == Wants::Scroll && h->ReceivesScroll()))
                return c.get();
        }
    return nullptr;
}

// AcceptsPointer is not asked here, so a handler that refuses presses still hears the pointer
// enter and leave.
template <class Fn> void ForEachHandler(SceneObject& object, Fn&& fn)
{
    // A handler may change the object's components; take a snapshot of live references first.
    std::vector<Ref<Component>> handlers;
    for (const auto& c : object.Components())
        if (AsHandler(c.get()))
            handlers.emplace_back(c.get());
    for (const Ref<Component>& ref : handlers)
        if (Component* c = ref.Get(); c && c->IsActiveAndEnabled())
            fn(*AsHandler(c));
}

} // namespace

SceneObject* PointerRouter::HitTest(Engine& engine, Vector2 screenPoint)
{
    // The draw list runs from back to front, so walking it backwards meets the topmost item first.
    // A clipped item must contain the point both in its own shape and in its clip area.
    const std::vector<CanvasItem> items = Canvas::DrawList(engine);
    for (auto it = items.rbegin(); it != items.rend(); ++it)
    {
        if (!it->Covers(screenPoint) || (it->clipped && !it->clip.Contains(screenPoint)))
            continue;
        if (TakesPointer(*it->object))
            return it->object;
    }
    return nullptr;
}

// The delta and scrollDelta stay zero here; Move fills in delta just before OnDrag, so OnBeginDrag
// sees no movement.
PointerData PointerRouter::DataFor(int pointerId, const Press& press, Vector2 position) const
{
    PointerData data;
    data.pointerId = pointerId;
    data.button = press.button;
    data.position = position;
    data.pressPosition = press.pressPosition;
    return data;
}

void PointerRouter::Hover(std::vector<Ref<SceneObject>>& hovered, const PointerData& data, bool inside)
{
    // Only the difference between the old and new chains is reported. Going from one button to
    // another in the same panel exits the first and enters the second, while the panel hears
    // nothing. With `inside` false the new chain is empty, so everything is left.
    const std::vector<SceneObject*> now =
        inside ? ChainUp(HitTest(m_engine, data.position)) : std::vector<SceneObject*>();
    const std::vector<Ref<SceneObject>> before = hovered;
    // Updated before any handler runs, so a handler that moves the pointer again is compared with
    // the new chain and not the old one.
    hovered.assign(now.begin(), now.end());
    for (const Ref<SceneObject>& old : before)
        if (SceneObject* o = old.Get(); o && std::find(now.begin(), now.end(), o) == now.end())
            ForEachHandler(*o, [&](PointerHandler& h) { h.OnPointerExit(data); });
    for (SceneObject* o : now)
        if (std::find(before.begin(), before.end(), Ref<SceneObject>(o)) == before.end())
            ForEachHandler(*o, [&](PointerHandler& h) { h.OnPointerEnter(data); });
}

void PointerRouter::MouseMoved(Vector2 position)
{
    // Stored first because MouseScrolled and the button calls rely on it. Move returns at once for
    // buttons that are not held.
    m_mousePosition = position;
    PointerData data;
    data.position = position;
    Hover(m_mouseHovered, data, true);
    for (MouseButton b : {MouseButton::Left, MouseButton::Right, MouseButton::Middle})
        Move(MousePointerId(b), position);
}

void PointerRouter::MouseButtonDown(MouseButton button, Vector2 position)
{
    // Catches up on a move that was not reported, so enter, exit and drag events come before the
    // button event.
    if (position != m_mousePosition)
        MouseMoved(position);
    Down(MousePointerId(button), button, position);
}

void PointerRouter::MouseButtonUp(MouseButton button, Vector2 position)
{
    if (position != m_mousePosition)
        MouseMoved(position);
    Up(MousePointerId(button), position);
}

void PointerRouter::MouseScrolled(Vector2 lines)
{
    // A wheel event carries no position of its own; it goes to whatever is under the last known
    // mouse position.
    if (Component* target = FirstHandler(ChainUp(HitTest(m_engine, m_mousePosition)), Wants::Scroll))
    {
        PointerData data;
        data.position = m_mousePosition;
        data.scrollDelta = lines;
        AsHandler(target)->OnScroll(data);
    }
}

void PointerRouter::TouchBegan(int fingerId, Vector2 position)
{
    PointerData data;
    data.pointerId = fingerId;
    data.position = position;
    // Each finger has its own hover list. Entering comes before the press, as it does for the
    // mouse.
    Hover(m_touchHovered[fingerId], data, true);
    Down(fingerId, MouseButton::Left, position);
}

void PointerRouter::TouchMoved(int fingerId, Vector2 position)
{
    PointerData data;
    data.pointerId = fingerId;
    data.position = position;
    Hover(m_touchHovered[fingerId], data, true);
    Move(fingerId, position);
}

void PointerRouter::TouchEnded(int fingerId, Vector2 position)
{
    // The move delivers the last stretch of a drag before the release. The exit follows the
    // release, because a lifted finger no longer hovers over anything, and its list is then
    // dropped.
    TouchMoved(fingerId, position);
    Up(fingerId, position);
    PointerData data;
    data.pointerId = fingerId;
    data.position = position;
    Hover(m_touchHovered[fingerId], data, false);
    m_touchHovered.erase(fingerId);
}

void PointerRouter::Click(Vector2 position)
{
    MouseMoved(position);
    MouseButtonDown(MouseButton::Left, position);
    MouseButtonUp(MouseButton::Left, position);
}

bool PointerRouter::ClickObject(const SceneObject& object)
{
    // Clicks the middle of the object's screen rectangle: x 100 and width 80 give 140. The click
    // goes through the normal hit test, so something drawn on top receives it instead; true means
    // the click was sent, not that this object got it.
    CanvasPlacement placement;
    if (!Canvas::Place(object, placement))
        return false;
    const Rect r = placement.ScreenRect();
    Click({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
    return true;
}

void PointerRouter::Down(int pointerId, MouseButton button, Vector2 position)
{
    if (m_presses.count(pointerId))
        Up(pointerId, position); // a lost release: finish the old press first
    const std::vector<SceneObject*> chain = ChainUp(HitTest(m_engine, position));
    Press press;
    press.button = button;
    press.pressPosition = position;
    press.lastPosition = position;
    // Press and drag receivers are chosen separately and stay fixed until release. For a button
    // inside a scroll view, the button can take the press and the view the drag.
    press.pressHandler = FirstHandler(chain, Wants::Press);
    press.dragHandler = FirstHandler(chain, Wants::Drag);
    m_presses[pointerId] = press;
    if (PointerHandler* h = AsHandler(press.pressHandler.Get()))
        h->OnPointerDown(DataFor(pointerId, press, position));
}

void PointerRouter::Move(int pointerId, Vector2 position)
{
    auto found = m_presses.find(pointerId);
    if (found == m_presses.end())
        return;
    Press& press = found->second;
    PointerData data = DataFor(pointerId, press, position);
    // Handlers may destroy objects at once: every call re-reads its handler through its reference.
    Component* dragger = press.dragHandler.Get();
    if (!press.dragging && dragger && position != press.lastPosition)
    {
        // The distance is measured from the press point, not summed over moves, so jitter around
        // that point does not start a drag.
        const bool free = !AsHandler(dragger)->UsesDragThreshold();
        if (free || Vector2::Distance(position, press.pressPosition) >= kDragThreshold)
        {
            press.dragging = true;
            // Another object taking the drag ends the press: it will not be clicked.
            if (Component* presser = press.pressHandler.Get(); presser && presser != dragger)
            {
                // Cleared before the call so that the later release finds no press handler and
                // sends neither a second up nor a click. When one component takes both press and
                // drag, it keeps its press.
                press.pressHandler.Reset();
                AsHandler(presser)->OnPointerUp(data);
            }
            if (Component* d = press.dragHandler.Get())
                AsHandler(d)->OnBeginDrag(data);
            // The first drag step covers the whole way from the press, so that what is dragged
            // stays under the pointer.
            press.lastPosition = press.pressPosition;
        }
    }
    // A handler disabled during the drag gets no movement, but the drag itself stays open until
    // release.
    if (press.dragging)
        if (Component* d = press.dragHandler.Get(); d && d->IsActiveAndEnabled())
        {
            // With a press at x 100, a move to 105 that starts nothing and a move to 112 that
            // starts the drag, the first delta is 12. A further move to 115 gives 3.
            data.delta = position - press.lastPosition;
            AsHandler(d)->OnDrag(data);
        }
    press.lastPosition = position;
}

// Sends up, then click, then the end of the drag. A click needs the pressed component to be still
// enabled and still the first press receiver under the release point; that hit test runs after
// OnPointerUp, so a widget that hides itself there gets no click.
void PointerRouter::Up(int pointerId, Vector2 position)
{
    auto found = m_presses.find(pointerId);
    if (found == m_presses.end())
        return;
    // Copied and removed before any handler runs, so a handler that releases the same pointer
    // again finds no press and nothing is delivered twice.
    const Press press = found->second;
    m_presses.erase(found);
    const PointerData data = DataFor(pointerId, press, position);
    if (Component* presser = press.pressHandler.Get())
        AsHandler(presser)->OnPointerUp(data);
    // Handlers may destroy objects at once: re-read the press handler after the release.
    if (Component* presser = press.pressHandler.Get(); presser && presser->IsActiveAndEnabled())
        if (FirstHandler(ChainUp(HitTest(m_engine, position)), Wants::Press) == presser)
            AsHandler(presser)->OnPointerClick(data);
    // Unlike OnDrag, this also reaches a disabled handler, so a drag that began gets its end as
    // long as the component exists.
    if (press.dragging)
        if (Component* d = press.dragHandler.Get())
            AsHandler(d)->OnEndDrag(data);
}

} // namespace engine::ui
