#pragma once

#include "photomode/PhotoModeImages.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/math/Color.h"
#include "platform/engine/math/Vector2.h"
#include "platform/engine/math/Vector3.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

#include <functional>
#include <string>
#include <vector>

namespace Veldra
{

enum class RuntimeUIVectorMode
{
    Vector2 = 0,
    Vector3 = 1,
};

enum class RuntimeUIVectorSetInputMode
{
    VectorX = 0,
    VectorY = 1,
    VectorZ = 2,
};

using TextAction = std::function<void(const std::string&)>;
using FloatAction = std::function<void(float)>;
using IntAction = std::function<void(int)>;
using BoolAction = std::function<void(bool)>;

/// One generated setting row: a template that can show a header, labels, a slider, input fields,
/// a toggle, a dropdown, buttons, a banner, a colour swatch or a vector, of which each builder
/// shows the parts it needs. Every operation does nothing when its widget is missing.
class PhotoModeUIHelper : public engine::Component
{
public:
    /// When set, the next value written back into the row also rewrites its input text.
    bool m_isUsingSlider = true;
    std::vector<engine::Ref<engine::ui::Text>> m_labels;
    engine::Ref<engine::ui::Slider> m_slider;
    std::vector<engine::Ref<engine::ui::InputField>> m_inputs;
    engine::Ref<engine::ui::Toggle> m_toggle;
    engine::Ref<engine::ui::Dropdown> m_dropdown;
    std::vector<engine::Ref<engine::ui::Button>> m_buttons;
    engine::Ref<engine::ui::Image> m_image;
    engine::Ref<engine::ui::Button> m_colorPreviewButton;
    engine::Ref<engine::SceneObject> m_headerObject;
    engine::Ref<engine::SceneObject> m_labelPanelObject;
    engine::Ref<engine::SceneObject> m_propertyPanelObject;
    engine::Ref<engine::ui::Text> m_headerText;
    engine::Ref<engine::SceneObject> m_vectorsObject;
    engine::Ref<engine::SceneObject> m_vector3Object;
    engine::Ref<engine::SceneObject> m_vector2Object;
    engine::Ref<engine::ui::InputField> m_vector3InputX;
    engine::Ref<engine::ui::InputField> m_vector3InputY;
    engine::Ref<engine::ui::InputField> m_vector3InputZ;
    engine::Ref<engine::ui::InputField> m_vector2InputX;
    engine::Ref<engine::ui::InputField> m_vector2InputY;

    void SetLabel(const std::string& text, int labelIndex);
    std::string GetLabel(int labelIndex) const;
    void SetLabelColor(engine::Color color, int labelIndex);
    void SetLabelVisible(const std::vector<bool>& labelsVisible);

    void SetInput(const std::string& text, int inputIndex);
    std::string GetInput(int inputIndex) const;
    void SetInput(const std::string& text, TextAction onChanged, int inputIndex,
                  engine::ui::CharacterValidation characterValidation,
                  engine::ui::InputContentType contentType);
    void SetInputVisible(const std::vector<bool>& inputsVisible);

    void SetButton(const std::string& text, std::function<void()> onClick, int buttonIndex);
    void SetButtonLabel(const std::string& text, int buttonIndex);
    void SetButtonVisible(const std::vector<bool>& buttonVisible);
    void SetButtonInactive(bool inactive);

    void SetToggle(bool on);
    void SetToggle(bool on, BoolAction onChange);
    bool GetToggle() const;
    void SetToggleVisible(bool visible);

    void SetSlider(float value);
    float GetSlider() const;
    void SetSliderMinMax(float min, float max);
    void SetSlider(float value, FloatAction onChanged);
    void SetSlider(float value, float min, float max, FloatAction onChanged);
    void SetSlider(int value, int min, int max, FloatAction onChanged);
    void SetSliderVisible(bool visible);
    /// Moves the slider; with `setInput` also writes the value's plain text into input 0.
    void SetValue(float value, bool setInput);
    /// Moves the slider and writes the value in `formatString` ("N1": one decimal) into input 0.
    void SetValue(float value, const std::string& formatString);

    void SetDropdownOptions(const std::vector<std::string>& options);
    /// Options with pictures (each option's sprite, and its text when it has one).
    void SetDropdownOptions(const std::vector<engine::ui::DropdownOption>& options);
    void SetDropdown(int value, IntAction onChange);
    void SetDropdownValue(int value);
    void SetDropdownVisability(bool visable);

    /// Shows the header block and hides the label and property blocks, or the reverse.
    void SetHeaderVisible(bool visable);
    void SetHeaderText(const std::string& text);

    void SetImage(const PhotoModeImages& imageData);
    void SetImageVisability(bool visable);

    void SetColorPreviewImage(engine::Color color);
    void SetColorPreviewOnClicked(std::function<void()> onClicked);
    void SetColorPreviewImageVisable(bool visable);

    void SetVectorVisable(bool visable, RuntimeUIVectorMode vectorMode);
    void SetVector(engine::Vector3 value, TextAction onChangedX, TextAction onChangedY,
                   TextAction onChangedZ);
    void SetVector(engine::Vector2 value, TextAction onChangedX, TextAction onChangedY);
    void SetVectorValue(float value, RuntimeUIVectorMode vectorMode,
                        RuntimeUIVectorSetInputMode vectorInputMode);

    /// The row template calls this when the player starts dragging the slider.
    void SetIsUsingSlider() { m_isUsingSlider = true; }

private:
    engine::ui::InputField* VectorInput(RuntimeUIVectorMode mode, RuntimeUIVectorSetInputMode input) const;
};

/// Shows or hides the object of a widget or an object; nothing when it is gone.
void SetShown(engine::SceneObject* object, bool shown);

} // namespace Veldra
