/*
 * Turns pointer events into delayed tooltips. Control events and scene-object events share Enter
 * and Exit, each passing the mode it belongs to, and the manager's mode decides whether they
 * count.
 */
#include "ui/TooltipTrigger.h"

#include "ui/TooltipManager.h"

namespace Veldra
{
namespace
{
// False without a live manager, which is why Enter may use Instance() unchecked after it.
bool Reacts(InteractionMode only)
{
    const TooltipManager* manager = TooltipManager::Instance();
    return manager &&
           (manager->m_interactionMode == only || manager->m_interactionMode == InteractionMode::Both);
}
} // namespace

bool TooltipTrigger::TooltipsManagerPresent()
{
    return TooltipManager::Instance() != nullptr;
}

void TooltipTrigger::OnPointerEnter(const engine::ui::PointerData&)
{
    Enter(InteractionMode::UI);
}

void TooltipTrigger::OnPointerExit(const engine::ui::PointerData&)
{
    Exit(InteractionMode::UI);
}

void TooltipTrigger::OnMouseEnter()
{
    Enter(InteractionMode::SceneObjects);
}

void TooltipTrigger::OnMouseExit()
{
    Exit(InteractionMode::SceneObjects);
}

void TooltipTrigger::Enter(InteractionMode only)
{
    // Drops any wait still running, so entering again restarts the delay.
    StopAllRoutines();
    if (Reacts(only))
        StartRoutine(ShowAfterDelay(this, TooltipManager::Instance()->m_tooltipDelay));
}

void TooltipTrigger::Exit(InteractionMode only)
{
    // Cancels before the mode check, so a pending tooltip is dropped even if the mode changed
    // meanwhile.
    StopAllRoutines();
    if (Reacts(only))
        TooltipManager::HideTooltip();
}

engine::Routine TooltipTrigger::ShowAfterDelay(engine::Ref<TooltipTrigger> self, double delay)
{
    // Real time: a paused game (time scale 0) still shows its tooltips.
    co_await engine::WaitRealSeconds(delay);
    // The trigger may be gone after the wait, so the reference is resolved again; the texts are
    // read only now.
    if (TooltipTrigger* trigger = self.Get())
        TooltipManager::ShowTooltip(trigger->m_tooltipContent, trigger->m_tooltipHeader);
    co_await engine::WaitEndOfFrame();
    if (TooltipTrigger* trigger = self.Get())
        trigger->StopAllRoutines();
}

} // namespace Veldra
