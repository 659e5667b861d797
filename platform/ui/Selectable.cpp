/*
 * Each widget holds its own hovered and pressed flags, while the selection is a single reference
 * per engine, shared through FocusState. State works out the shown state from these on demand, and
 * RefreshTint pushes its colour to the graphic, so code that changes an input has to call it
 * afterwards.
 */
#include "platform/ui/Selectable.h"

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/FocusState.h"
#include "platform/ui/Graphic.h"

namespace engine::ui
{

namespace
{
Ref<Selectable>& SelectionOf(Engine& engine)
{
    return engine.Services().Get<FocusState>().selection;
}
} // namespace

void Selectable::SetInteractable(bool on)
{
    m_interactable = on;
    // Drops a held press, so the widget does not show as pressed when it becomes interactable
    // again.
    if (!on)
        m_pressed = false;
    RefreshTint();
}

void Selectable::SetColors(const ColorBlock& colors)
{
    m_colors = colors;
    RefreshTint();
}

Graphic* Selectable::TargetGraphic() const
{
    if (Graphic* set = m_targetGraphic.Get())
        return set;
    return Object().GetComponent<Graphic>();
}

void Selectable::SetTargetGraphic(Graphic* graphic)
{
    // The graphic being left would otherwise keep the tint of the last state. This covers the
    // fallback graphic on the widget's own object too.
    if (Graphic* old = TargetGraphic(); old && old != graphic)
        old->SetTint(Color::White());
    m_targetGraphic = graphic;
    RefreshTint();
}

SelectionState Selectable::State() const
{
    // The order of the tests is the priority: a selected widget under the pointer shows as
    // highlighted, and as selected once the pointer leaves.
    if (!m_interactable)
        return SelectionState::Disabled;
    if (m_pressed)
        return SelectionState::Pressed;
    if (m_hovered)
        return SelectionState::Highlighted;
    if (SelectionOf(GetEngine()).Get() == this)
        return SelectionState::Selected;
    return SelectionState::Normal;
}

Color Selectable::StateColor() const
{
    switch (State())
    {
    case SelectionState::Highlighted:
        return m_colors.highlighted;
    case SelectionState::Pressed:
        return m_colors.pressed;
    case SelectionState::Selected:
        return m_colors.selected;
    case SelectionState::Disabled:
        return m_colors.disabled;
    case SelectionState::Normal:
        break;
    }
    return m_colors.normal;
}

Selectable* Selectable::CurrentSelection(Engine& engine)
{
    Selectable* s = SelectionOf(engine).Get();
    // Interactability is not tested, so a selected widget that stops being interactable is still
    // returned.
    return s && s->IsActiveAndEnabled() ? s : nullptr;
}

void Selectable::OnPointerEnter(const PointerData& /*data*/)
{
    m_hovered = true;
    RefreshTint();
}

void Selectable::OnPointerExit(const PointerData& /*data*/)
{
    m_hovered = false;
    RefreshTint();
}

void Selectable::OnPointerDown(const PointerData& data)
{
    if (!data.IsPrimary() || !IsOperable())
        return;
    m_pressed = true;
    Ref<Selectable>& selection = SelectionOf(GetEngine());
    Selectable* previous = selection.Get();
    // Must precede the refreshes: State compares against this reference, so the previous widget
    // would otherwise keep its selected tint.
    selection = this;
    if (previous && previous != this)
        previous->RefreshTint();
    RefreshTint();
}

void Selectable::OnPointerUp(const PointerData& data)
{
    if (!data.IsPrimary())
        return;
    // Not tied to IsOperable, so a release also ends a press on a widget that became inoperable
    // meanwhile.
    m_pressed = false;
    RefreshTint();
}

void Selectable::OnEnabled()
{
    // OnDisabled changes the state without retinting, so the graphic may still carry an old
    // colour.
    RefreshTint();
}

void Selectable::OnDisabled()
{
    m_hovered = false;
    m_pressed = false;
    // Clears the shared selection only when it is this widget, leaving another's in place.
    if (Ref<Selectable>& selection = SelectionOf(GetEngine()); selection.Get() == this)
        selection.Reset();
}

void Selectable::RefreshTint()
{
    if (Graphic* g = TargetGraphic())
        g->SetTint(StateColor());
}

} // namespace engine::ui
