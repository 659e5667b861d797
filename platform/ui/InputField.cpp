/*
 * Holds the text of a one-line field and runs its edit from focus to end. Every change of the text
 * passes through Set, which applies the limit, refreshes the shown widgets and notifies; typed
 * input first goes through Validate, one code point at a time. The field being edited is recorded
 * both in its own m_focused and in the engine's shared FocusState, so starting, ending and
 * disabling have to update the two together. OnFrame turns keys and presses outside the field into
 * changes or the end of the edit.
 */
#include "platform/ui/InputField.h"

#include "platform/engine/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FocusState.h"

#include <algorithm>
#include <cctype>

namespace engine::ui
{

namespace
{

// One keyboard per engine: at most one field is edited at a time.
Ref<InputField>& FocusedOf(Engine& engine)
{
    return engine.Services().Get<FocusState>().focused;
}

bool IsContinuationByte(char c)
{
    // UTF-8 continuation bytes have the bit pattern 10xxxxxx; any other byte is counted as the
    // start of a code point.
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

std::size_t CodePointCount(std::string_view text)
{
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return !IsContinuationByte(c); }));
}

/// Cuts `text` after `limit` code points.
void CutToCodePoints(std::string& text, std::size_t limit)
{
    std::size_t seen = 0;
    // The counter holds the code points begun before this byte. With a limit of 2, the third start
    // byte ends the loop and the text is cut just before it, never inside a character.
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!IsContinuationByte(text[i]) && seen++ == limit)
        {
            text.resize(i);
            return;
        }
}

/// Length in bytes of the code point starting at `text[0]`.
std::size_t CodePointLength(std::string_view text)
{
    // Counting from 1 even for a stray continuation byte means TypeText advances on every pass.
    std::size_t n = 1;
    while (n < text.size() && IsContinuationByte(text[n]))
        ++n;
    return n;
}

bool IsAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsAsciiDigit(char c)
{
    return c >= '0' && c <= '9';
}

CharacterValidation ValidationFor(InputContentType type, CharacterValidation custom)
{
    switch (type)
    {
    case InputContentType::IntegerNumber:
    case InputContentType::Pin:
        return CharacterValidation::Integer;
    case InputContentType::DecimalNumber:
        return CharacterValidation::Decimal;
    case InputContentType::Alphanumeric:
        return CharacterValidation::Alphanumeric;
    case InputContentType::Name:
        return CharacterValidation::Name;
    case InputContentType::EmailAddress:
        return CharacterValidation::EmailAddress;
    case InputContentType::Custom:
        return custom;
    case InputContentType::Standard:
    case InputContentType::Password:
        break;
    }
    return CharacterValidation::None;
}

} // namespace

void InputField::SetText(std::string text)
{
    Set(std::move(text), true);
}

void InputField::SetTextWithoutNotify(std::string text)
{
    Set(std::move(text), false);
}

void InputField::Set(std::string text, bool notify)
{
    if (m_characterLimit > 0)
        CutToCodePoints(text, static_cast<std::size_t>(m_characterLimit));
    // The comparison comes after the cut, so an overlong text that shortens to the current one is
    // no change. It also stops the recursion when a listener sets the same text again.
    if (text == m_text)
        return;
    m_text = std::move(text);
    UpdateShownText();
    // Listeners run last, when text and widgets already agree. Invoke holds its own copy of the
    // string, so a listener that changes the field doesn't alter what later listeners of this call
    // receive.
    if (notify)
        onValueChanged.Invoke(m_text);
}

std::string InputField::DisplayedText() const
{
    if (m_contentType == InputContentType::Password || m_contentType == InputContentType::Pin)
        return std::string(CodePointCount(m_text), '*');
    return m_text;
}

void InputField::SetContentType(InputContentType type)
{
    m_contentType = type;
    // Text already in the field is not checked against the new validation; only later typing is.
    m_validation = ValidationFor(type, m_validation);
    UpdateShownText();
}

void InputField::SetCharacterLimit(int limit)
{
    m_characterLimit = std::max(0, limit);
    // Passing the current text through Set applies the new limit at once, and listeners are called
    // only if something was cut.
    Set(m_text, true);
}

void InputField::SetTextComponent(Text* text)
{
    m_textComponent = text;
    UpdateShownText();
}

void InputField::SetPlaceholder(Graphic* placeholder)
{
    m_placeholder = placeholder;
    UpdateShownText();
}

void InputField::UpdateShownText()
{
    if (Text* text = m_textComponent.Get())
        text->SetText(DisplayedText());
    if (Graphic* placeholder = m_placeholder.Get())
        placeholder->SetEnabled(m_text.empty());
}

void InputField::ActivateInputField()
{
    if (m_focused || !IsOperable())
        return;
    Ref<InputField>& focused = FocusedOf(GetEngine());
    // The other edit ends before the shared reference is overwritten, because DeactivateInputField
    // clears that reference only while it still points to its own field.
    if (InputField* other = focused.Get(); other && other != this)
        other->DeactivateInputField();
    focused = this;
    m_focused = true;
    m_textAtFocus = m_text;
}

void InputField::DeactivateInputField()
{
    if (!m_focused)
        return;
    // Focus is dropped before onEndEdit is raised, so listeners see the field as no longer edited
    // and a nested call returns at the check above.
    m_focused = false;
    if (Ref<InputField>& focused = FocusedOf(GetEngine()); focused.Get() == this)
        focused.Reset();
    onEndEdit.Invoke(m_text);
}

InputField* InputField::Focused(Engine& engine)
{
    return FocusedOf(engine).Get();
}

std::string InputField::Validate(std::string_view c) const
{
    if (m_validation == CharacterValidation::None)
        return std::string(c);
    if (c.size() != 1)
        return {}; // validated kinds take ASCII only
    const char ch = c[0];
    const char last = m_text.empty() ? '\0' : m_text.back();
    switch (m_validation)
    {
    case CharacterValidation::Integer:
        if (IsAsciiDigit(ch) || (ch == '-' && m_text.empty()))
            return std::string(1, ch);
        break;
    case CharacterValidation::Decimal:
        if (IsAsciiDigit(ch) || (ch == '-' && m_text.empty()) ||
            (ch == '.' && m_text.find('.') == std::string::npos))
            return std::string(1, ch);
        break;
    case CharacterValidation::Alphanumeric:
        if (IsAsciiLetter(ch) || IsAsciiDigit(ch))
            return std::string(1, ch);
        break;
    case CharacterValidation::Name:
        if (IsAsciiLetter(ch))
        {
            // Case is corrected rather than refused: typing "ann LEE" into an empty field gives
            // "Ann Lee".
            const bool wordStart = m_text.empty() || last == ' ';
            return std::string(1, static_cast<char>(wordStart ? std::toupper(ch) : std::tolower(ch)));
        }
        if (ch == ' ' && !m_text.empty() && last != ' ' && last != '\'')
            return " ";
        if (ch == '\'' && !m_text.empty() && last != ' ' && m_text.find('\'') == std::string::npos)
            return "'";
        break;
    case CharacterValidation::EmailAddress:
    {
        static constexpr std::string_view kPunctuation = "!#$%&'*+-/=?^_`{|}~";
        if (IsAsciiLetter(ch) || IsAsciiDigit(ch) || kPunctuation.find(ch) != std::string_view::npos)
            return std::string(1, ch);
        if (ch == '@' && m_text.find('@') == std::string::npos)
            return "@";
        if (ch == '.' && !m_text.empty() && last != '.')
            return ".";
        break;
    }
    case CharacterValidation::None:
        break;
    }
    return {};
}

void InputField::TypeText(std::string_view typed)
{
    // Focus is tested again for each character, since an onValueChanged listener may end the edit
    // partway through the input.
    while (m_focused && !typed.empty())
    {
        const std::size_t length = CodePointLength(typed);
        // Each character is checked against the text including those just accepted: "1.2.3" typed
        // into an empty decimal field gives "1.23".
        const std::string accepted = Validate(typed.substr(0, length));
        typed.remove_prefix(length);
        if (accepted.empty())
            continue;
        // Once the field is full, the rest of the input is dropped.
        if (m_characterLimit > 0 && CodePointCount(m_text) >= static_cast<std::size_t>(m_characterLimit))
            return;
        Set(m_text + accepted, true);
    }
}

void InputField::Backspace()
{
    if (!m_focused || m_text.empty())
        return;
    std::string shorter = m_text;
    // The continuation bytes go first and then the start byte, so a character of several bytes
    // disappears whole.
    while (!shorter.empty() && IsContinuationByte(shorter.back()))
        shorter.pop_back();
    if (!shorter.empty())
        shorter.pop_back();
    Set(std::move(shorter), true);
}

void InputField::OnPointerClick(const PointerData& data)
{
    if (data.IsPrimary())
        ActivateInputField();
}

void InputField::OnFrame()
{
    if (!m_focused)
        return;
    const Input& input = GetEngine().GetInput();
    if (input.GetKeyDown(KeyCode::Backspace))
        Backspace();
    if (input.GetKeyDown(KeyCode::Escape))
    {
        // Restoring through Set raises onValueChanged if the text differs, and onEndEdit then
        // receives the restored text.
        Set(m_textAtFocus, true);
        DeactivateInputField();
        return;
    }
    if (input.GetKeyDown(KeyCode::Return))
    {
        DeactivateInputField();
        return;
    }
    // A press anywhere else ends the edit, as the player expects of a text box.
    if (input.GetMouseButtonDown(MouseButton::Left) &&
        !Canvas::ScreenRect(Object()).Contains(input.MousePosition()))
        DeactivateInputField();
}

void InputField::OnDisabled()
{
    Selectable::OnDisabled();
    // The field is going away or out of sight: drop the edit quietly. Listeners may belong to
    // objects that are being torn down with it, and every change already reached onValueChanged.
    m_focused = false;
    // The shared reference is cleared only if it names this field, so disabling an idle field
    // leaves another field's edit alone.
    if (Ref<InputField>& focused = FocusedOf(GetEngine()); focused.Get() == this)
        focused.Reset();
}

} // namespace engine::ui
