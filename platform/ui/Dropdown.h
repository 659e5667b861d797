#pragma once

#include "platform/engine/Handle.h"
#include "platform/ui/Event.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

#include <string>
#include <vector>

namespace engine
{
class SceneObject;
}

namespace engine::ui
{

/// One choice of a dropdown: a text, and optionally the name of a picture.
struct DropdownOption
{
    std::string text;
    std::string sprite;
};

/// A choice among a list of options. The value is the index of the chosen option, always inside
/// the list (0 while the list is empty). The caption text and image show the chosen option.
/// Clicking opens a list of the options (a child object named "Dropdown List", one button per
/// option labelled with its text); clicking an option chooses it and closes the list.
class Dropdown : public Selectable
{
public:
    /// Raised with the new index whenever the value changes, except through SetValueWithoutNotify.
    Event<int> onValueChanged;

    /// The options, in the order shown.
    const std::vector<DropdownOption>& Options() const { return m_options; }
    /// Replaces the options; the value is pulled into the new list without notifying.
    void SetOptions(std::vector<DropdownOption> options);
    /// Appends options made of texts, or of full options.
    void AddOptions(const std::vector<std::string>& texts);
    void AddOptions(const std::vector<DropdownOption>& options);
    /// Removes every option; the value becomes 0 without notifying.
    void ClearOptions();

    /// Index of the chosen option.
    int Value() const { return m_value; }
    /// Chooses an option; an index outside the list is clamped into it. Raises onValueChanged when
    /// the value changed.
    void SetValue(int index);
    /// As SetValue, without raising onValueChanged.
    void SetValueWithoutNotify(int index);
    /// Writes the chosen option into the caption text and image.
    void RefreshShownValue();

    /// The text that shows the chosen option's text (may be empty).
    Text* CaptionText() const { return m_captionText.Get(); }
    void SetCaptionText(Text* text);
    /// The image that shows the chosen option's picture, enabled only when it has one (may be empty).
    Image* CaptionImage() const { return m_captionImage.Get(); }
    void SetCaptionImage(Image* image);

    /// Whether the list of options is open.
    bool IsExpanded() const { return m_list.Get() != nullptr; }
    /// Opens the list of options below the dropdown, drawn above every other canvas.
    void Show();
    /// Closes the list.
    void Hide();
    /// The open list's object, or null.
    SceneObject* ListObject() const { return m_list.Get(); }

    /// A primary click opens the list, or closes it when open.
    void OnPointerClick(const PointerData& data) override;

protected:
    void OnDisabled() override;

private:
    void Set(int index, bool notify);
    int Clamped(int index) const;

    std::vector<DropdownOption> m_options;
    int m_value = 0;
    Ref<Text> m_captionText;
    Ref<Image> m_captionImage;
    Ref<SceneObject> m_list;
};

} // namespace engine::ui
