#include "ui/DraggableUIWindow.h"

#include "platform/engine/Engine.h"

#include <algorithm>
#include <cmath>

namespace Veldra
{
namespace
{
/// The distance of the window's centre from the anchor edge along one axis, so the window stays
/// between 0 and `screen`; a window larger than the screen sits in its middle.
float ClampAxis(float wanted, float size, float screen)
{
    const float half = size * 0.5f;
    if (size >= screen)
        return screen * 0.5f;
    return std::clamp(std::abs(wanted), half, screen - half);
}
} // namespace

void DraggableUIWindow::OnCreated()
{
    if (!m_draggableRect)
        m_draggableRect = &Object();
    if (!m_canvas)
        m_canvas = engine::ui::Canvas::RootCanvasOf(Object());
    if (engine::SceneObject* window = m_draggableRect.Get())
        if (const engine::RectLayout* rect = window->Node().Rect())
            m_resetPosition = rect->anchoredPosition;
}

engine::Vector2 DraggableUIWindow::Clamp(engine::Vector2 wanted, engine::Vector2 size, engine::Vector2 screen)
{
    return {-ClampAxis(wanted.x, size.x, screen.x), ClampAxis(wanted.y, size.y, screen.y)};
}

void DraggableUIWindow::OnPointerDown(const engine::ui::PointerData&)
{
    engine::SceneObject* window = m_draggableRect.Get();
    if (!window)
        return;
    window->SetAsLastSibling();
    if (GetEngine().GetInput().GetMouseButtonDown(engine::MouseButton::Middle))
        if (engine::RectLayout* rect = window->Node().Rect())
            rect->anchoredPosition = m_resetPosition;
}

void DraggableUIWindow::OnDrag(const engine::ui::PointerData& data)
{
    engine::SceneObject* window = m_draggableRect.Get();
    engine::ui::Canvas* canvas = m_canvas.Get();
    if (!window || !canvas)
        return;
    engine::RectLayout* rect = window->Node().Rect();
    if (!rect)
        return;
    // Everything in canvas units: the drag in screen pixels is divided by the canvas scale, and the
    // screen is measured by the canvas's own size rather than in pixels.
    const engine::Vector2 wanted = rect->anchoredPosition + data.delta / canvas->ScaleFactor();
    const engine::Rect own = engine::ui::Canvas::LocalRect(*window);
    rect->anchoredPosition = Clamp(wanted, {own.width, own.height}, canvas->Size());
}

} // namespace Veldra
