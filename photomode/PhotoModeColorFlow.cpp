/*
 * Connects the colour picker to the colour field being edited. OpenColorPicker loads the window
 * with a row's colour, records the mode and swatch, and sets m_updateColorPickerRef. While that
 * flag is set, OnFrame calls UpdateColorPicker, which writes the picker's colour through the
 * pointer from FieldOf and paints the swatch. The picker clears the flag when it closes.
 */
#include "photomode/PhotoModeColorFlow.h"

namespace Veldra
{

void PhotoModeColorFlow::OpenColorPicker(PhotoModeUIHelper* runtimeUI, engine::Color colorValue,
                                         ColorPickerReferenceMode mode, std::function<void()> onChanged)
{
    PhotoModeColorPicker* picker = m_colorPicker.Get();
    if (!runtimeUI || !picker)
        return;
    runtimeUI->SetColorPreviewImage(colorValue);
    SetColorPickerVisable(true);
    SetNewColorPickerRefs(colorValue, runtimeUI->m_colorPreviewButton.Get(), true);
    // The sliders are set without notification, so loading the new colour does not run the
    // callback still held from the previously opened row. The new callback goes in last, once
    // colour and mode belong to this row.
    picker->SetColorValue(colorValue);
    picker->SetLastColorValue(colorValue);
    picker->SetCurrentFocusedName(runtimeUI->GetLabel(0));
    picker->Refresh();
    m_colorPickerRefMode = mode;
    picker->m_onChanged = std::move(onChanged);
}

void PhotoModeColorFlow::SetNewColorPickerRefs(engine::Color colorValue,
                                               engine::ui::Button* currentColorImage, bool colorPickerEnabled)
{
    m_currentColorImage = currentColorImage;
    if (PhotoModeColorPicker* picker = m_colorPicker.Get())
        picker->RefColor(colorValue, currentColorImage); // on a copy: only the swatch takes it
    m_updateColorPickerRef = colorPickerEnabled;
}

void PhotoModeColorFlow::SetColorPickerVisable(bool value)
{
    if (PhotoModeColorPicker* picker = m_colorPicker.Get())
        picker->Object().SetActive(value);
}

void PhotoModeColorFlow::UpdateColorPicker()
{
    PhotoModeColorPicker* picker = m_colorPicker.Get();
    engine::Color* field = FieldOf(m_colorPickerRefMode);
    if (!picker || !field)
        return;
    picker->RefColor(*field, m_currentColorImage.Get());
}

engine::Color* PhotoModeColorFlow::FieldOf(ColorPickerReferenceMode mode)
{
    if (!m_values)
        return nullptr;
    switch (mode)
    {
    case ColorPickerReferenceMode::FogColor:
        return &m_values->m_fogColor;
    case ColorPickerReferenceMode::SunColor:
        return &m_values->m_sunColor;
    case ColorPickerReferenceMode::SkyboxTintColor:
        return &m_values->m_skyboxTint;
    case ColorPickerReferenceMode::UnderwaterFogColor:
        return &m_values->m_veldraUnderwaterFogColor;
    // This mode has no field in the values, so the null result makes UpdateColorPicker leave both
    // values and swatch alone.
    case ColorPickerReferenceMode::DensityAlbedoColor:
        break;
    }
    return nullptr;
}

} // namespace Veldra
