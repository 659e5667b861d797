/*
 * Fills, reads, shows and hides the widgets of a photo mode row, which may have just some of the
 * kinds handled here. A setter for a widget the row lacks does nothing, and a getter then returns
 * empty text, false or 0. Calls that take an action are for setting the row up: they add a
 * listener and remove none, so repeating one leaves the earlier action attached as well. Later
 * updates go through the calls without an action, such as SetValue, which moves the slider and
 * writes the number into input 0. Labels, inputs and buttons are picked by index, vector fields by
 * mode and component.
 */
#include "photomode/PhotoModeUIHelper.h"

#include "photomode/FieldNumberText.h"
#include "platform/ui/LayoutElement.h"

#include <cmath>

namespace Veldra
{
namespace
{
/// The entry at `index`, or null when the index is outside the list or the widget is gone.
template <class T> T* At(const std::vector<engine::Ref<T>>& list, int index)
{
    if (index < 0 || index >= static_cast<int>(list.size()))
        return nullptr;
    return list[static_cast<std::size_t>(index)].Get();
}

/// Shows entry i of the widgets when entry i of `visible` is true; widgets past its end hide.
template <class T> void ShowByFlags(const std::vector<engine::Ref<T>>& list, const std::vector<bool>& visible)
{
    // The size test comes before the read, so a short list is never read past its end. With three
    // widgets and flags {true, false}, widget 0 shows while 1 and 2 hide; an empty list hides them
    // all, and surplus flags are ignored.
    for (std::size_t i = 0; i < list.size(); ++i)
        if (T* widget = list[i].Get())
            SetShown(&widget->Object(), i < visible.size() && visible[i]);
}

template <class T> void Show(const engine::Ref<T>& widget, bool shown)
{
    if (T* w = widget.Get())
        SetShown(&w->Object(), shown);
}

std::string FloatText(float value, const std::string& formatString)
{
    // The match is exact: any format other than "N1" gives the shortest form.
    if (formatString == "N1")
        return FieldNumberText::OneDecimal(value);
    return FieldNumberText::Shortest(value);
}
} // namespace

// Accepts null, so SetHeaderVisible and SetVectorVisable can pass their references on without
// checking them.
void SetShown(engine::SceneObject* object, bool shown)
{
    if (object)
        object->SetActive(shown);
}

void PhotoModeUIHelper::SetLabel(const std::string& text, int labelIndex)
{
    if (engine::ui::Text* label = At(m_labels, labelIndex))
        label->SetText(text);
}

// An empty result means either a missing label or one without text; the caller cannot tell which.
std::string PhotoModeUIHelper::GetLabel(int labelIndex) const
{
    const engine::ui::Text* label = At(m_labels, labelIndex);
    return label ? label->GetText() : std::string();
}

void PhotoModeUIHelper::SetLabelColor(engine::Color color, int labelIndex)
{
    if (engine::ui::Text* label = At(m_labels, labelIndex))
        label->SetColor(color);
}

void PhotoModeUIHelper::SetLabelVisible(const std::vector<bool>& labelsVisible)
{
    ShowByFlags(m_labels, labelsVisible);
}

void PhotoModeUIHelper::SetInput(const std::string& text, int inputIndex)
{
    if (engine::ui::InputField* input = At(m_inputs, inputIndex))
        input->SetText(text);
}

std::string PhotoModeUIHelper::GetInput(int inputIndex) const
{
    const engine::ui::InputField* input = At(m_inputs, inputIndex);
    return input ? input->GetText() : std::string();
}

void PhotoModeUIHelper::SetInput(const std::string& text, TextAction onChanged, int inputIndex,
                                 engine::ui::CharacterValidation characterValidation,
                                 engine::ui::InputContentType contentType)
{
    engine::ui::InputField* input = At(m_inputs, inputIndex);
    if (!input)
        return;
    // The text goes in before the listener is added, so onChanged does not hear this first value.
    input->SetText(text);
    input->SetContentType(contentType);
    input->SetValidation(characterValidation);
    if (onChanged)
        input->onValueChanged.AddListener(std::move(onChanged));
}

void PhotoModeUIHelper::SetInputVisible(const std::vector<bool>& inputsVisible)
{
    ShowByFlags(m_inputs, inputsVisible);
}

void PhotoModeUIHelper::SetButton(const std::string& text, std::function<void()> onClick, int buttonIndex)
{
    engine::ui::Button* button = At(m_buttons, buttonIndex);
    if (!button)
        return;
    if (onClick)
        button->onClick.AddListener(std::move(onClick));
    SetButtonLabel(text, buttonIndex);
}

// The caption is a Text found among the button's children, not an entry of m_labels. A button
// without one keeps its look and its click action.
void PhotoModeUIHelper::SetButtonLabel(const std::string& text, int buttonIndex)
{
    if (engine::ui::Button* button = At(m_buttons, buttonIndex))
        if (auto* caption = button->Object().GetComponentInChildren<engine::ui::Text>(true))
            caption->SetText(text);
}

void PhotoModeUIHelper::SetButtonVisible(const std::vector<bool>& buttonVisible)
{
    ShowByFlags(m_buttons, buttonVisible);
}

void PhotoModeUIHelper::SetButtonInactive(bool inactive)
{
    // Sets the interactable flag to the argument, as the row template's callers expect.
    if (engine::ui::Button* button = At(m_buttons, 0))
        button->SetInteractable(inactive);
}

void PhotoModeUIHelper::SetToggle(bool on)
{
    if (m_toggle)
        m_toggle->SetIsOn(on);
}

void PhotoModeUIHelper::SetToggle(bool on, BoolAction onChange)
{
    if (!m_toggle)
        return;
    // State first, listener second: onChange hears later changes, not this initial one.
    m_toggle->SetIsOn(on);
    if (onChange)
        m_toggle->onValueChanged.AddListener(std::move(onChange));
}

bool PhotoModeUIHelper::GetToggle() const
{
    return m_toggle && m_toggle->IsOn();
}

void PhotoModeUIHelper::SetToggleVisible(bool visible)
{
    Show(m_toggle, visible);
}

void PhotoModeUIHelper::SetSlider(float value)
{
    if (m_slider)
        m_slider->SetValue(value);
}

// 0 also stands for a missing slider, so it does not prove that the slider is at 0.
float PhotoModeUIHelper::GetSlider() const
{
    return m_slider ? m_slider->Value() : 0.0f;
}

void PhotoModeUIHelper::SetSliderMinMax(float min, float max)
{
    if (!m_slider)
        return;
    m_slider->SetMinValue(min);
    m_slider->SetMaxValue(max);
}

// Leaves the range and the whole-number mode as they are; the two overloads below set those first
// and then end here.
void PhotoModeUIHelper::SetSlider(float value, FloatAction onChanged)
{
    if (!m_slider)
        return;
    m_slider->SetValue(value);
    if (onChanged)
        m_slider->onValueChanged.AddListener(std::move(onChanged));
}

void PhotoModeUIHelper::SetSlider(float value, float min, float max, FloatAction onChanged)
{
    if (!m_slider)
        return;
    // Bounds first: a value set inside the old 0..1 range would be cut to it.
    m_slider->SetWholeNumbers(false);
    SetSliderMinMax(min, max);
    SetSlider(value, std::move(onChanged));
}

// The argument types choose between this overload and the one above: (5, 0, 10) gives whole steps,
// (5.0f, 0.0f, 10.0f) a continuous slider. Both write the whole-number flag, so a slider set up
// again does not keep the mode of its earlier use.
void PhotoModeUIHelper::SetSlider(int value, int min, int max, FloatAction onChanged)
{
    if (!m_slider)
        return;
    m_slider->SetWholeNumbers(true);
    SetSliderMinMax(static_cast<float>(min), static_cast<float>(max));
    SetSlider(static_cast<float>(value), std::move(onChanged));
}

void PhotoModeUIHelper::SetSliderVisible(bool visible)
{
    Show(m_slider, visible);
}

// With setInput false only the slider moves and the text in input 0 stays as it is, so an entry
// being typed is not rewritten.
void PhotoModeUIHelper::SetValue(float value, bool setInput)
{
    SetSlider(value);
    if (setInput)
        SetInput(FieldNumberText::Shortest(value), 0);
}

// Only the text follows the format; the slider gets the unrounded value. Pass the format as a
// std::string: between these two overloads a bare literal converts to bool and picks the other
// one.
void PhotoModeUIHelper::SetValue(float value, const std::string& formatString)
{
    SetSlider(value);
    SetInput(FloatText(value, formatString), 0);
}

void PhotoModeUIHelper::SetDropdownOptions(const std::vector<std::string>& options)
{
    if (!m_dropdown)
        return;
    // AddOptions adds to what is there, so the old entries are cleared first.
    m_dropdown->ClearOptions();
    m_dropdown->AddOptions(options);
}

void PhotoModeUIHelper::SetDropdownOptions(const std::vector<engine::ui::DropdownOption>& options)
{
    if (m_dropdown)
        m_dropdown->SetOptions(options);
}

void PhotoModeUIHelper::SetDropdown(int value, IntAction onChange)
{
    if (!m_dropdown)
        return;
    // Unlike the sliders and toggles, the listener is added before the value is set, so a change
    // notice raised by SetValue reaches onChange too. Swapping the two steps would hide the
    // initial value from it.
    if (onChange)
        m_dropdown->onValueChanged.AddListener(std::move(onChange));
    m_dropdown->SetValue(value);
}

void PhotoModeUIHelper::SetDropdownValue(int value)
{
    if (m_dropdown)
        m_dropdown->SetValue(value);
}

void PhotoModeUIHelper::SetDropdownVisability(bool visable)
{
    Show(m_dropdown, visable);
}

// A row is either a header or a label with its property: true shows the header and hides both
// panels, false does the reverse.
void PhotoModeUIHelper::SetHeaderVisible(bool visable)
{
    SetShown(m_headerObject.Get(), visable);
    SetShown(m_labelPanelObject.Get(), !visable);
    SetShown(m_propertyPanelObject.Get(), !visable);
}

void PhotoModeUIHelper::SetHeaderText(const std::string& text)
{
    if (m_headerText)
        m_headerText->SetText(text);
}

void PhotoModeUIHelper::SetImage(const PhotoModeImages& imageData)
{
    if (!m_image)
        return;
    m_image->SetSprite(imageData.m_image);
    // The size is only a layout preference, written when the image's own object has a layout
    // element. An entry with default measures asks for 350 by 125; without the element only the
    // sprite changes.
    if (auto* layout = m_image->Object().GetComponent<engine::ui::LayoutElement>())
    {
        layout->SetPreferredWidth(imageData.m_imageWidthAndHeight.x);
        layout->SetPreferredHeight(imageData.m_imageWidthAndHeight.y);
    }
}

void PhotoModeUIHelper::SetImageVisability(bool visable)
{
    Show(m_image, visable);
}

void PhotoModeUIHelper::SetColorPreviewImage(engine::Color color)
{
    if (!m_colorPreviewButton)
        return;
    // The block is read, changed and written back so that its other settings survive. All four
    // states get the same colour, so the swatch does not change shade when pointed at or pressed.
    engine::ui::ColorBlock colors = m_colorPreviewButton->Colors();
    colors.normal = colors.highlighted = colors.pressed = colors.selected = color;
    m_colorPreviewButton->SetColors(colors);
}

void PhotoModeUIHelper::SetColorPreviewOnClicked(std::function<void()> onClicked)
{
    if (m_colorPreviewButton && onClicked)
        m_colorPreviewButton->onClick.AddListener(std::move(onClicked));
}

void PhotoModeUIHelper::SetColorPreviewImageVisable(bool visable)
{
    Show(m_colorPreviewButton, visable);
}

// The mode switches the inner groups even when visable is false; the outer object then keeps both
// out of sight.
void PhotoModeUIHelper::SetVectorVisable(bool visable, RuntimeUIVectorMode vectorMode)
{
    SetShown(m_vectorsObject.Get(), visable);
    SetShown(m_vector3Object.Get(), vectorMode == RuntimeUIVectorMode::Vector3);
    SetShown(m_vector2Object.Get(), vectorMode == RuntimeUIVectorMode::Vector2);
}

void PhotoModeUIHelper::SetVector(engine::Vector3 value, TextAction onChangedX, TextAction onChangedY,
                                  TextAction onChangedZ)
{
    const float components[] = {value.x, value.y, value.z};
    TextAction actions[] = {std::move(onChangedX), std::move(onChangedY), std::move(onChangedZ)};
    // The index doubles as the component, so the enum's X, Y and Z must stay 0, 1 and 2 to match
    // the order of both arrays. A missing field is skipped and the others are still filled.
    for (int i = 0; i < 3; ++i)
        if (engine::ui::InputField* input =
                VectorInput(RuntimeUIVectorMode::Vector3, static_cast<RuntimeUIVectorSetInputMode>(i)))
        {
            input->SetText(FieldNumberText::OneDecimal(components[i]));
            if (actions[i])
                input->onValueChanged.AddListener(std::move(actions[i]));
        }
}

void PhotoModeUIHelper::SetVector(engine::Vector2 value, TextAction onChangedX, TextAction onChangedY)
{
    const float components[] = {value.x, value.y};
    TextAction actions[] = {std::move(onChangedX), std::move(onChangedY)};
    // Stops at 2, so Z is never asked for.
    for (int i = 0; i < 2; ++i)
        if (engine::ui::InputField* input =
                VectorInput(RuntimeUIVectorMode::Vector2, static_cast<RuntimeUIVectorSetInputMode>(i)))
        {
            input->SetText(FieldNumberText::OneDecimal(components[i]));
            if (actions[i])
                input->onValueChanged.AddListener(std::move(actions[i]));
        }
}

// Updates one component and adds no listener. Z in Vector2 mode has no field and is ignored.
void PhotoModeUIHelper::SetVectorValue(float value, RuntimeUIVectorMode vectorMode,
                                       RuntimeUIVectorSetInputMode vectorInputMode)
{
    if (engine::ui::InputField* input = VectorInput(vectorMode, vectorInputMode))
        input->SetText(FieldNumberText::OneDecimal(value));
}

engine::ui::InputField* PhotoModeUIHelper::VectorInput(RuntimeUIVectorMode mode,
                                                       RuntimeUIVectorSetInputMode input) const
{
    using I = RuntimeUIVectorSetInputMode;
    // In this mode whatever is not X or Y gets the Z field. Any mode other than Vector3 is handled
    // below as two components.
    if (mode == RuntimeUIVectorMode::Vector3)
        return input == I::VectorX   ? m_vector3InputX.Get()
               : input == I::VectorY ? m_vector3InputY.Get()
                                     : m_vector3InputZ.Get();
    // Without this test a Z request would fall through to the last line and return the Y field,
    // overwriting Y with the Z value.
    if (input == I::VectorZ)
        return nullptr;
    return input == I::VectorX ? m_vector2InputX.Get() : m_vector2InputY.Get();
}

} // namespace Veldra
