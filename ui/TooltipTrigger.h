#pragma once

#include "platform/engine/Component.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/ScenePointerHandler.h"
#include "ui/InteractionMode.h"

#include <string>

namespace Veldra
{

/// Shows its header and text in the tooltip box once the pointer has rested on its control (or,
/// on a scene object with a collider, under the mouse) for the manager's delay; leaving hides the
/// box, and leaving before the delay shows nothing.
class TooltipTrigger : public engine::Component,
                       public engine::ui::PointerHandler,
                       public engine::ui::ScenePointerHandler
{
public:
    std::string m_tooltipHeader;
    std::string m_tooltipContent;

    /// True when a live tooltip manager exists.
    static bool TooltipsManagerPresent();

    void OnPointerEnter(const engine::ui::PointerData& data) override;
    void OnPointerExit(const engine::ui::PointerData& data) override;
    void OnMouseEnter() override;
    void OnMouseExit() override;

private:
    void Enter(InteractionMode only);
    void Exit(InteractionMode only);
    /// Waits the delay in real time, then shows the tooltip.
    static engine::Routine ShowAfterDelay(engine::Ref<TooltipTrigger> self, double delay);
};

} // namespace Veldra
