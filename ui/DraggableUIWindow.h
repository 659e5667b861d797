#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/math/Vector2.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/PointerHandler.h"

namespace Veldra
{

/// A window panel the mouse drags around. The window is anchored to the lower right corner of the
/// screen with its pivot at its centre, and a drag keeps it wholly on screen; a window larger than
/// the screen is centred. A press brings it in front of its siblings; the middle button puts it
/// back where it started.
class DraggableUIWindow : public engine::Component, public engine::ui::PointerHandler
{
public:
    /// The window's object (its rectangle).
    engine::Ref<engine::SceneObject> m_draggableRect;
    engine::Ref<engine::ui::Canvas> m_canvas;
    /// Anchored position at creation.
    engine::Vector2 m_resetPosition;

    bool ReceivesPress() const override { return true; }
    bool ReceivesDrag() const override { return true; }
    void OnPointerDown(const engine::ui::PointerData& data) override;
    void OnDrag(const engine::ui::PointerData& data) override;

    /// The anchored position that keeps a `size` window inside a `screen` (both canvas units)
    /// for a wished position `wanted`, measured from the lower right corner.
    static engine::Vector2 Clamp(engine::Vector2 wanted, engine::Vector2 size, engine::Vector2 screen);

protected:
    void OnCreated() override;
};

} // namespace Veldra
