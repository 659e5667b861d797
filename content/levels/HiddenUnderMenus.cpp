/*
 * Each frame, looks for an active backdrop on the top menu; while there is one, the listed objects
 * are switched off and remembered, otherwise the remembered ones are switched back on.
 */
#include "content/levels/HiddenUnderMenus.h"

#include "platform/engine/SceneObject.h"
#include "shell/Menu.h"
#include "shell/MenuManager.h"

namespace content
{

bool HiddenUnderMenus::ScreenCovered()
{
    const auto* manager = Quillmar::UI::MenuManager::Instance();
    const Quillmar::UI::Menu<>* top = manager ? manager->TopMenu() : nullptr;
    const engine::SceneObject* backdrop = top ? top->Object().FindChild("Backdrop") : nullptr;
    return backdrop && backdrop->ActiveInHierarchy();
}

void HiddenUnderMenus::OnFrame()
{
    if (ScreenCovered())
    {
        for (const auto& ref : objects)
            if (engine::SceneObject* object = ref.Get(); object && object->ActiveSelf())
            {
                // Only objects found switched on are remembered, so one that was already off stays
                // off afterwards.
                object->SetActive(false);
                m_hidden.push_back(ref);
            }
        return;
    }
    for (const auto& ref : m_hidden)
        if (engine::SceneObject* object = ref.Get())
            object->SetActive(true);
    m_hidden.clear();
}

} // namespace content
