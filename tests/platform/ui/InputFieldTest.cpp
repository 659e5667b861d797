/*
 * Types into an input field, through direct calls and through the engine's input, and checks the
 * stored text, the text shown and two event logs. Typed characters pass a filter set by the
 * content type, while text set from code skips that filter but still obeys the character limit.
 * Typing works only during an edit, which starts with a click or ActivateInputField and ends on
 * Return, Escape or a press elsewhere.
 */
#include "platform/ui/InputField.h"

#include "UiTest.h"

#include <string>
#include <vector>

using namespace engine;
using namespace engine::ui;

namespace
{

class InputFieldTest : public ui_test::UiTest
{
protected:
    InputFieldTest()
    {
        field = Panel("Field", 100, 100, 200, 30)->AddComponent<InputField>();
        shown = Box("Text", 0, 0, 200, 30, &field->Object())->AddComponent<Text>();
        field->SetTextComponent(shown);
        field->onValueChanged.AddListener([this](const std::string& t) { changes.push_back(t); });
        field->onEndEdit.AddListener([this](const std::string& t) { ends.push_back(t); });
    }
    InputField* field = nullptr;
    Text* shown = nullptr;
    std::vector<std::string> changes;
    std::vector<std::string> ends;
};

TEST_F(InputFieldTest, TypingIsFilteredByTheContentType)
{
    struct Case
    {
        InputContentType type;
        const char* typed;
        const char* expected;
    };
    // An integer takes a minus only at the front, and a decimal takes one point and no minus after
    // a digit. Name drops leading and doubled spaces, fixes the capitals and here keeps only the
    // first apostrophe. An address loses its second @ and the repeated dot.
    const Case cases[] = {
        {InputContentType::Standard, "any text, 1.5!", "any text, 1.5!"},
        {InputContentType::IntegerNumber, "-12-3a4", "-1234"},
        {InputContentType::DecimalNumber, "7.5.2x", "7.52"},
        {InputContentType::DecimalNumber, "1-2", "12"},
        {InputContentType::Alphanumeric, "a b_c9\xc3\xa9", "abc9"},
        {InputContentType::Name, "  jOHN  o'neil's", "John O'neils"},
        {InputContentType::EmailAddress, "me@x@y..org", "me@xy.org"},
        {InputContentType::Pin, "12a3", "123"},
    };
    for (const Case& c : cases)
    {
        field->SetContentType(c.type);
        field->SetTextWithoutNotify("");
        field->ActivateInputField();
        field->TypeText(c.typed);
        EXPECT_EQ(field->GetText(), c.expected) << c.typed;
        field->DeactivateInputField();
    }
}

TEST_F(InputFieldTest, CodeSetsAnyTextAndNotifiesOnlyWithNotify)
{
    field->SetContentType(InputContentType::DecimalNumber);
    field->SetText("1,234.5"); // formatted numbers are not filtered
    // The same text again is no change, so only one notification is expected.
    field->SetText("1,234.5");
    field->SetTextWithoutNotify("2");
    EXPECT_EQ(shown->GetText(), "2");
    EXPECT_EQ(changes, std::vector<std::string>{"1,234.5"});
    EXPECT_TRUE(ends.empty());
}

TEST_F(InputFieldTest, ReturnEndsTheEditAndEscapePutsTheTextBack)
{
    field->SetTextWithoutNotify("5");
    router.Click({150, 115});
    ASSERT_TRUE(field->IsFocused());
    EXPECT_EQ(InputField::Focused(E()), field);
    field->TypeText("0");
    field->Backspace();
    field->Backspace();
    field->TypeText("42");
    // The tap is only queued as input; the field acts on it during the step.
    E().GetInput().TapKey(KeyCode::Return);
    E().Step();
    EXPECT_FALSE(field->IsFocused());
    // Every keystroke reports the whole text, so typing "42" gives two entries and the second
    // Backspace an empty one.
    EXPECT_EQ(changes, (std::vector<std::string>{"50", "5", "", "4", "42"}));
    EXPECT_EQ(ends, std::vector<std::string>{"42"});

    field->ActivateInputField();
    field->TypeText("9");
    E().GetInput().TapKey(KeyCode::Escape);
    E().Step();
    EXPECT_EQ(field->GetText(), "42");
    // Escape restores the text the edit began with and still raises onEndEdit, with that restored
    // text.
    EXPECT_EQ(ends, (std::vector<std::string>{"42", "42"}));
}

TEST_F(InputFieldTest, PressingElsewhereEndsTheEdit)
{
    field->ActivateInputField();
    field->TypeText("abc");
    // This point lies outside the field, which covers x 100 to 300 and y 100 to 130.
    E().GetInput().SetMousePosition({900, 600});
    E().GetInput().PressMouseButton(MouseButton::Left);
    E().Step();
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ends, std::vector<std::string>{"abc"});
    field->TypeText("d"); // not focused: nothing
    EXPECT_EQ(field->GetText(), "abc");
}

TEST_F(InputFieldTest, LimitPasswordAndPlaceholder)
{
    Image* placeholder = Box("Placeholder", 0, 0, 200, 30, &field->Object())->AddComponent<Image>();
    field->SetPlaceholder(placeholder);
    EXPECT_TRUE(placeholder->Enabled());
    field->SetCharacterLimit(4);
    field->SetContentType(InputContentType::Password);
    field->ActivateInputField();
    // The literal is split because c is a hex digit and would otherwise be read as part of the
    // \xa9 escape.
    field->TypeText("s\xc3\xa9"
                    "cret");
    // The limit counts characters, not bytes: the accented letter takes two bytes but one place,
    // so four characters fit and four stars are shown.
    EXPECT_EQ(field->GetText(), "s\xc3\xa9"
                                "cr");
    EXPECT_EQ(shown->GetText(), "****");
    EXPECT_FALSE(placeholder->Enabled());
    field->SetText("toolongtext");
    EXPECT_EQ(field->GetText(), "tool");
}

TEST_F(InputFieldTest, NonInteractableFieldsCannotBeFocused)
{
    field->SetInteractable(false);
    router.Click({150, 115});
    // Neither a click nor a direct call may start an edit here.
    field->ActivateInputField();
    EXPECT_FALSE(field->IsFocused());
}

} // namespace
