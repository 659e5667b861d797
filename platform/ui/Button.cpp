/*
 * Pointer clicks and direct calls share one gate, so Click() raises onClick only while the button
 * is operable; the label is looked up on each call.
 */
#include "platform/ui/Button.h"

#include "platform/engine/SceneObject.h"
#include "platform/ui/Text.h"

namespace engine::ui
{

bool Button::Click()
{
    if (!IsOperable())
        return false;
    onClick.Invoke();
    return true;
}

void Button::OnPointerClick(const PointerData& data)
{
    if (data.IsPrimary())
        Click();
}

std::string Button::Label() const
{
    const Text* text = Object().GetComponentInChildren<Text>(true);
    return text ? text->GetText() : std::string();
}

} // namespace engine::ui
