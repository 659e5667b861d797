#pragma once

#include "photomode/PhotoModeColorPicker.h"
#include "photomode/PhotoModeUIHelper.h"
#include "photomode/PhotoModeValues.h"

#include <functional>
#include <memory>

namespace Veldra
{

enum class ColorPickerReferenceMode
{
    FogColor = 0,
    SunColor = 1,
    SkyboxTintColor = 2,
    DensityAlbedoColor = 3,
    UnderwaterFogColor = 4,
};

/// The controller's side of the colour picker: which colour of the values the picker edits, the
/// row swatch that shows it, and the copy from the picker into both every frame while open.
class PhotoModeColorFlow : public engine::Component
{
public:
    engine::Ref<PhotoModeColorPicker> m_colorPicker;
    std::shared_ptr<PhotoModeValues> m_values;
    bool m_updateColorPickerRef = false;
    ColorPickerReferenceMode m_colorPickerRefMode = ColorPickerReferenceMode::FogColor;
    /// The swatch of the row being edited.
    engine::Ref<engine::ui::Button> m_currentColorImage;

    /// Opens the picker on `colorValue` for a colour row; `onChanged` applies the colour.
    void OpenColorPicker(PhotoModeUIHelper* runtimeUI, engine::Color colorValue,
                         ColorPickerReferenceMode mode, std::function<void()> onChanged);
    void SetNewColorPickerRefs(engine::Color colorValue, engine::ui::Button* currentColorImage,
                               bool colorPickerEnabled);
    void SetColorPickerVisable(bool value);
    /// Copies the picker's colour into the values field of the current mode and onto its swatch.
    void UpdateColorPicker();

protected:
    void OnFrame() override
    {
        if (m_updateColorPickerRef)
            UpdateColorPicker();
    }

private:
    engine::Color* FieldOf(ColorPickerReferenceMode mode);
};

} // namespace Veldra
