/*
 * Keeps a tab button's colours, the shared panel title and the tab's grid layout in step with one
 * selected flag. Register resolves the references, applies the state through SetButtonState and
 * finishes with the click.
 */
#include "photomode/PhotoModePanelButton.h"

#include "platform/engine/Engine.h"
#include "platform/ui/LayoutSolver.h"

namespace Veldra
{

void PhotoModePanelButton::Register()
{
    // Only empty references are looked up, so ones assigned beforehand are kept.
    if (!m_photoMode)
        m_photoMode = GetEngine().FindComponent<PhotoModePanelHost>();
    if (!m_button)
        m_button = Object().GetComponent<engine::ui::Button>();
    if (!m_button)
        return;
    engine::ui::ColorBlock colors = m_button->Colors();
    colors.normal = colors.selected = m_isSet ? m_selectedColor : m_nonSelectedColor;
    colors.highlighted = m_selectedColor;
    m_button->SetColors(colors);
    SetButtonState(m_isSet);
    // Comes last, so click handlers find the state already applied.
    if (m_isSet)
        m_button->onClick.Invoke();
}

void PhotoModePanelButton::SetButtonState(bool enabled)
{
    m_isSet = enabled;
    if (!m_button)
        return;
    engine::ui::ColorBlock colors = m_button->Colors();
    colors.normal = colors.selected = m_isSet ? m_selectedColor : m_nonSelectedColor;
    m_button->SetColors(colors);

    if (m_isSet && m_photoMode && m_photoMode->m_selectedPanelTitle)
        for (const PhotoModePanel& panel : m_photoMode->m_panelButtons)
            if (panel.m_shownTitle.find(m_searchPanelName) != std::string::npos)
            {
                // The first title containing the search name wins; an empty search name would
                // match the first tab.
                m_photoMode->m_selectedPanelTitle->SetText(panel.m_shownTitle);
                break;
            }

    if (engine::ui::GridLayout* layout = m_panelLayout.Get())
    {
        layout->SetEnabled(enabled);
        engine::ui::LayoutSolver::RebuildAxis(layout->Object(), 1);
        engine::ui::LayoutSolver::RebuildAxis(layout->Object(), 0);
    }
}

} // namespace Veldra
