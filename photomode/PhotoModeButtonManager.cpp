/*
 * Switches photo mode between its panels. A tab handler or the stored starting number leads to
 * Select, which lights one tab, activates that panel's content, hands it to the scroll view,
 * writes the title and stores the number. The buttons belong to this component, while content,
 * scroll view and title come from the host that Host looks up and keeps. ButtonOf and ContentOf
 * index their tables with the same panel number, so both must keep the same order.
 */
#include "photomode/PhotoModeButtonManager.h"

#include "platform/engine/Engine.h"
#include "platform/ui/LayoutSolver.h"
#include "platform/ui/Scrollbar.h"
#include "ui/UIConfiguration.h"

namespace Veldra
{

void PhotoModeButtonManager::Startup()
{
    const UIConfiguration* config = UIConfiguration::Instance();
    if (!config)
        return;
    if (config->m_startingPanel >= 0 && config->m_startingPanel < kPanelCount)
        Select(config->m_startingPanel);
}

void PhotoModeButtonManager::SetScrollRect(engine::SceneObject* rect)
{
    PhotoModePanelHost* host = Host();
    engine::ui::ScrollView* scroll = host ? host->m_scrollRect.Get() : nullptr;
    if (!scroll || !rect)
        return;
    scroll->SetContent(rect);
    // The layout is rebuilt before the scrollbar is set, so the position applies to the new
    // content's size and not to the previous panel's.
    engine::ui::LayoutSolver::Rebuild(*rect);
    if (engine::ui::Scrollbar* bar = scroll->VerticalScrollbar())
        bar->SetValue(1.0f);
}

void PhotoModeButtonManager::SetPanelState(engine::SceneObject* panel, bool state)
{
    if (panel)
        panel->SetActive(state);
}

bool PhotoModeButtonManager::ValidateButtons() const
{
    for (int i = 0; i < kPanelCount; ++i)
        if (!ButtonOf(i))
            return false;
    return true;
}

void PhotoModeButtonManager::Select(int panel)
{
    // Called for its side effect: ContentOf is const and cannot search the scene, so m_photoMode
    // has to be filled before the loops below read it.
    Host();
    // One missing button abandons the selection before anything has changed, which also lets the
    // loop below dereference ButtonOf unchecked.
    if (!ValidateButtons())
        return;
    for (int i = 0; i < kPanelCount; ++i)
        ButtonOf(i)->SetButtonState(i == panel);
    for (int i = 0; i < kPanelCount; ++i)
        SetPanelState(ContentOf(i), i == panel);
    SetScrollRect(ContentOf(panel));
    ShowTitleOf(panel);
    if (UIConfiguration* config = UIConfiguration::Instance())
        config->m_startingPanel = panel;
}

void PhotoModeButtonManager::ShowTitleOf(int panel)
{
    PhotoModePanelHost* host = Host();
    engine::ui::Text* title = host ? host->m_selectedPanelTitle.Get() : nullptr;
    if (!title)
        return;
    // Tabs are matched by button identity, so the host's list may be in a different order from the
    // panel numbers.
    for (const PhotoModePanel& tab : host->m_panelButtons)
        if (tab.m_button.Get() == ButtonOf(panel))
            title->SetText(tab.m_shownTitle);
}

PhotoModePanelButton* PhotoModeButtonManager::ButtonOf(int panel) const
{
    const engine::Ref<PhotoModePanelButton>* buttons[kPanelCount] = {
        &m_cameraButton, &m_engineButton, &m_terrainButton,  &m_lightingButton,
        &m_waterButton,  &m_postFXButton, &m_photoModeButton};
    return panel >= 0 && panel < kPanelCount ? buttons[panel]->Get() : nullptr;
}

engine::SceneObject* PhotoModeButtonManager::ContentOf(int panel) const
{
    const PhotoModePanelHost* host = m_photoMode.Get();
    if (!host)
        return nullptr;
    const PhotoModePanelTransformSettings& areas = host->m_panelTransformSettings;
    const engine::Ref<engine::SceneObject>* content[kPanelCount] = {
        &areas.m_camera, &areas.m_engine, &areas.m_terrain,  &areas.m_lighting,
        &areas.m_water,  &areas.m_postFX, &areas.m_photoMode};
    return panel >= 0 && panel < kPanelCount ? content[panel]->Get() : nullptr;
}

PhotoModePanelHost* PhotoModeButtonManager::Host()
{
    if (!m_photoMode)
        m_photoMode = GetEngine().FindComponent<PhotoModePanelHost>();
    return m_photoMode.Get();
}

} // namespace Veldra
