/*
 * Holds the colour being edited and keeps the sliders, channel swatches and combined swatch in
 * line with it. A slider movement goes through its channel setter into SetChannel, which updates
 * m_value and the swatch and then runs m_onChanged. The colour flow pulls the result out with
 * RefColor. SetColorValue loads a colour silently, whereas ResetColorValue goes through the
 * notifying sliders and the flow, so the world follows.
 */
#include "photomode/PhotoModeColorPicker.h"

#include "photomode/PhotoModeColorFlow.h"
#include "platform/engine/Engine.h"

namespace Veldra
{

// Runs again on each enable, so m_listening keeps a second set of listeners off the sliders.
// Nothing is attached until all three sliders exist; a later enable then completes the job.
void PhotoModeColorPicker::OnCreated()
{
    // A picker made in a scene builder gets its sliders after creation: it listens once enabled.
    if (m_listening || !m_sliderR || !m_sliderG || !m_sliderB)
        return;
    m_listening = true;
    if (m_sliderR)
        m_sliderR->onValueChanged.AddListener([this](float v) { SetRedValue(v); });
    if (m_sliderG)
        m_sliderG->onValueChanged.AddListener([this](float v) { SetGreenValue(v); });
    if (m_sliderB)
        m_sliderB->onValueChanged.AddListener([this](float v) { SetBlueValue(v); });
}

void PhotoModeColorPicker::SetColorValue(engine::Color color)
{
    m_value = color;
    const std::pair<engine::ui::Slider*, float> sliders[] = {
        {m_sliderR.Get(), color.r}, {m_sliderG.Get(), color.g}, {m_sliderB.Get(), color.b}};
    // Notification is bypassed because m_value already holds the whole colour, and loading it must
    // not count as a user's edit.
    for (auto [slider, channel] : sliders)
        if (slider)
            slider->SetValueWithoutNotify(channel);
    if (m_currentRedColor)
        m_currentRedColor->SetColor({color.r, 0.0f, 0.0f, 1.0f});
    if (m_currentGreenColor)
        m_currentGreenColor->SetColor({0.0f, color.g, 0.0f, 1.0f});
    if (m_currentBlueColor)
        m_currentBlueColor->SetColor({0.0f, 0.0f, color.b, 1.0f});
    UpdateCurrentColors();
    Object().SetAsLastSibling(); // drawn in front of the other windows
}

void PhotoModeColorPicker::SetLastColorValue(engine::Color color)
{
    if (m_lastColor)
        m_lastColor->SetColor({color.r, color.g, color.b, 1.0f});
}

void PhotoModeColorPicker::SetCurrentFocusedName(const std::string& name)
{
    if (m_selectedNameText)
        m_selectedNameText->SetText("(" + name + ")");
}

void PhotoModeColorPicker::CloseColorPicker()
{
    Object().SetActive(false);
    // The flow's per-frame copy has to stop as well, or it would go on writing this picker's
    // colour into the values after the window is hidden.
    if (PhotoModeColorFlow* flow = Flow())
        flow->m_updateColorPickerRef = false;
}

void PhotoModeColorPicker::RefColor(engine::Color& color, engine::ui::Button* currentValue) const
{
    color = m_value;
    if (!currentValue)
        return;
    engine::ui::ColorBlock colors = currentValue->Colors();
    // Normal and selected both take the colour, so the swatch looks the same whether or not its
    // button has the selection.
    colors.normal = colors.selected = m_value;
    currentValue->SetColors(colors);
}

void PhotoModeColorPicker::UpdateCurrentColors()
{
    if (m_currentColor)
        m_currentColor->SetColor({m_value.r, m_value.g, m_value.b, 1.0f});
}

void PhotoModeColorPicker::SetRedValue(float value)
{
    SetChannel(m_value.r, value, m_currentRedColor.Get(), {value, 0.0f, 0.0f, 1.0f});
}

void PhotoModeColorPicker::SetGreenValue(float value)
{
    SetChannel(m_value.g, value, m_currentGreenColor.Get(), {0.0f, value, 0.0f, 1.0f});
}

void PhotoModeColorPicker::SetBlueValue(float value)
{
    SetChannel(m_value.b, value, m_currentBlueColor.Get(), {0.0f, 0.0f, value, 1.0f});
}

void PhotoModeColorPicker::SetChannel(float& channel, float value, engine::ui::Image* swatch,
                                      engine::Color pure)
{
    channel = value;
    if (!swatch)
        return;
    swatch->SetColor(pure);
    if (m_onChanged)
        m_onChanged();
}

void PhotoModeColorPicker::ResetColorValue()
{
    PhotoModeColorFlow* flow = Flow();
    if (!m_lastColor || !flow)
        return;
    // The opening colour is kept nowhere but in this swatch, whose alpha SetLastColorValue forces
    // to 1; just red, green and blue are read back.
    const engine::Color last = m_lastColor->GetColor();
    if (m_sliderR)
        m_sliderR->SetValue(last.r);
    if (m_sliderG)
        m_sliderG->SetValue(last.g);
    if (m_sliderB)
        m_sliderB->SetValue(last.b);
    // Copies the restored colour into the values first, because the callback after it applies what
    // the values hold.
    flow->UpdateColorPicker();
    if (m_onChanged)
        m_onChanged();
}

PhotoModeColorFlow* PhotoModeColorPicker::Flow()
{
    if (!m_photoMode)
        m_photoMode = GetEngine().FindComponent<PhotoModeColorFlow>();
    return m_photoMode.Get();
}

} // namespace Veldra
