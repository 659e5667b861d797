#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/math/Color.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

#include <functional>
#include <string>

namespace Veldra
{

class PhotoModeColorFlow;

/// The red, green and blue picker window of photo mode: three sliders, a swatch per channel, the
/// colour being edited and the one it had at opening.
class PhotoModeColorPicker : public engine::Component
{
public:
    engine::Color m_value = engine::Color::White();
    engine::Ref<engine::ui::Image> m_currentColor;
    engine::Ref<engine::ui::Image> m_lastColor;
    engine::Ref<engine::ui::Slider> m_sliderR;
    engine::Ref<engine::ui::Slider> m_sliderG;
    engine::Ref<engine::ui::Slider> m_sliderB;
    engine::Ref<engine::ui::Image> m_currentRedColor;
    engine::Ref<engine::ui::Image> m_currentGreenColor;
    engine::Ref<engine::ui::Image> m_currentBlueColor;
    engine::Ref<engine::ui::Text> m_selectedNameText;
    /// Run after every channel change.
    std::function<void()> m_onChanged;
    /// The controller side of the colour flow; found in the scene when empty.
    engine::Ref<PhotoModeColorFlow> m_photoMode;

    void SetColorValue(engine::Color color);
    void SetLastColorValue(engine::Color color);
    void SetCurrentFocusedName(const std::string& name);
    void CloseColorPicker();
    /// Copies the edited colour into `color` and onto the swatch button's normal and selected
    /// colours.
    void RefColor(engine::Color& color, engine::ui::Button* currentValue) const;
    void Refresh() { UpdateCurrentColors(); }
    void UpdateCurrentColors();
    void SetRedValue(float value);
    void SetGreenValue(float value);
    void SetBlueValue(float value);
    void UpdateOnChangedMethod(std::function<void()> onChanged) { m_onChanged = std::move(onChanged); }
    /// Back to the colour the picker opened with, applied through the controller.
    void ResetColorValue();

protected:
    void OnCreated() override;
    void OnEnabled() override { OnCreated(); }
    void OnFrame() override { UpdateCurrentColors(); }

private:
    void SetChannel(float& channel, float value, engine::ui::Image* swatch, engine::Color pure);
    PhotoModeColorFlow* Flow();

    bool m_listening = false;
};

} // namespace Veldra
