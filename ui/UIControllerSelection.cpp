/*
 * Finds the matching entry before touching any text, so an unknown controller type leaves the
 * current help on screen.
 */
#include "ui/UIControllerSelection.h"

#include <algorithm>

namespace Veldra
{

void UIControllerSelection::RefreshUI(EnvironmentControllerType currentController)
{
    const auto chosen = std::find_if(m_controllerTypes.begin(), m_controllerTypes.end(),
                                     [&](const UIControllerType& entry)
                                     { return entry.m_controllerType == currentController; });
    if (chosen == m_controllerTypes.end())
        return;
    // Positions are compared, not types, so a second entry of the same type is hidden too.
    for (auto it = m_controllerTypes.begin(); it != m_controllerTypes.end(); ++it)
        if (engine::SceneObject* text = it->m_controllerText.Get())
            text->SetActive(it == chosen);
}

} // namespace Veldra
