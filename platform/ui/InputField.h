#pragma once

#include "platform/engine/Handle.h"
#include "platform/ui/Event.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

#include <string>
#include <string_view>

namespace engine::ui
{

/// What an input field holds; each kind brings its character validation (Custom keeps the one set).
enum class InputContentType
{
    Standard,      ///< any text
    IntegerNumber, ///< integer validation
    DecimalNumber, ///< decimal validation
    Alphanumeric,  ///< letters and digits
    Name,          ///< name validation
    EmailAddress,  ///< e-mail validation
    Password,      ///< any text, shown as '*'
    Pin,           ///< integer validation, shown as '*'
    Custom,        ///< the character validation set by hand
};

/// Which characters typing may add (texts set by code are never filtered).
enum class CharacterValidation
{
    None,         ///< any character
    Integer,      ///< digits, and '-' as the first character
    Decimal,      ///< digits, '-' as the first character, one '.'
    Alphanumeric, ///< ASCII letters and digits
    Name,         ///< letters, single blanks and one apostrophe; each word starts upper case
    EmailAddress, ///< letters, digits, one '@', the e-mail punctuation, no two dots in a row
};

/// A one-line text the player types. A click focuses it; while focused, typed text (TypeText,
/// fed by the window's text input) is appended after validation, Backspace removes the last
/// character, Return ends the edit and Escape puts back the text the edit began with and ends it.
/// Ending an edit, also by clicking elsewhere, raises onEndEdit; a field that is disabled or
/// deactivated while edited stops editing without it.
class InputField : public Selectable
{
public:
    /// Raised with the new text on every change, except through SetTextWithoutNotify.
    Event<std::string> onValueChanged;
    /// Raised with the text when an edit ends.
    Event<std::string> onEndEdit;

    /// The text typed or set, UTF-8.
    const std::string& GetText() const { return m_text; }
    /// Sets the text (cut to the character limit) and raises onValueChanged when it changed.
    void SetText(std::string text);
    /// As SetText, without raising onValueChanged.
    void SetTextWithoutNotify(std::string text);
    /// The text as shown: '*' for each character of a password or pin.
    std::string DisplayedText() const;

    /// What the field holds.
    InputContentType ContentType() const { return m_contentType; }
    /// Sets the content type and, except for Custom, the character validation that goes with it.
    void SetContentType(InputContentType type);
    /// Which characters typing may add.
    CharacterValidation Validation() const { return m_validation; }
    void SetValidation(CharacterValidation validation) { m_validation = validation; }
    /// Maximum number of characters (UTF-8 code points); 0 means no limit.
    int CharacterLimit() const { return m_characterLimit; }
    void SetCharacterLimit(int limit);

    /// The text widget that shows the text.
    Text* TextComponent() const { return m_textComponent.Get(); }
    void SetTextComponent(Text* text);
    /// The graphic shown while the text is empty.
    Graphic* Placeholder() const { return m_placeholder.Get(); }
    void SetPlaceholder(Graphic* placeholder);

    /// Whether the field is being edited.
    bool IsFocused() const { return m_focused; }
    /// Starts an edit (when operable); any other field's edit ends first.
    void ActivateInputField();
    /// Ends the edit, raising onEndEdit; nothing when not focused.
    void DeactivateInputField();
    /// The field being edited, or null.
    static InputField* Focused(Engine& engine);

    /// Appends typed characters, each checked by the validation; nothing when not focused.
    void TypeText(std::string_view typed);
    /// Removes the last character; nothing when not focused.
    void Backspace();

    /// A primary click focuses the field.
    void OnPointerClick(const PointerData& data) override;

protected:
    void OnFrame() override;
    void OnDisabled() override;

private:
    void Set(std::string text, bool notify);
    /// The character to append for `c` after the text so far, or empty to refuse it.
    std::string Validate(std::string_view c) const;
    void UpdateShownText();

    std::string m_text;
    std::string m_textAtFocus;
    InputContentType m_contentType = InputContentType::Standard;
    CharacterValidation m_validation = CharacterValidation::None;
    int m_characterLimit = 0;
    bool m_focused = false;
    Ref<Text> m_textComponent;
    Ref<Graphic> m_placeholder;
};

} // namespace engine::ui
