/*
 * Drives a three-option dropdown through code and through pointer clicks, and compares its value,
 * its caption and the list of values its listener heard. The value is an index that is kept inside
 * the options, and listeners hear of a change only when SetValue or a choice from the list really
 * alters it.
 */
#include "platform/ui/Dropdown.h"

#include "UiTest.h"
#include "platform/ui/Button.h"

#include <vector>

using namespace engine;
using namespace engine::ui;

namespace
{

class DropdownTest : public ui_test::UiTest
{
protected:
    DropdownTest()
    {
        dropdown = Panel("Dropdown", 100, 500, 200, 30)->AddComponent<Dropdown>();
        caption = Box("Caption", 0, 0, 200, 30, &dropdown->Object())->AddComponent<Text>();
        dropdown->SetCaptionText(caption);
        dropdown->AddOptions(std::vector<std::string>{"Low", "Medium", "High"});
        // Added after the options, so heard records only what a test itself causes.
        dropdown->onValueChanged.AddListener([this](int v) { heard.push_back(v); });
    }
    Dropdown* dropdown = nullptr;
    Text* caption = nullptr;
    std::vector<int> heard;
};

TEST_F(DropdownTest, ValueStaysInsideTheOptions)
{
    struct Case
    {
        int set, expected;
    };
    // The dropdown starts at 0. Setting 3 and 99 clamps to 2, which it already holds, and the
    // final 0 repeats the clamped -1, so six calls give three notifications: 1, 2, 0.
    const Case cases[] = {{1, 1}, {2, 2}, {3, 2}, {99, 2}, {-1, 0}, {0, 0}};
    for (const Case& c : cases)
    {
        dropdown->SetValue(c.set);
        EXPECT_EQ(dropdown->Value(), c.expected) << c.set;
        EXPECT_EQ(caption->GetText(), dropdown->Options()[static_cast<std::size_t>(c.expected)].text);
    }
    EXPECT_EQ(heard, (std::vector<int>{1, 2, 0}));
}

TEST_F(DropdownTest, WithoutNotifyChangesQuietly)
{
    dropdown->SetValueWithoutNotify(2);
    EXPECT_EQ(caption->GetText(), "High");
    // The quiet call has already stored 2, so this is no change and stays unheard.
    dropdown->SetValue(2);
    EXPECT_TRUE(heard.empty());
}

TEST_F(DropdownTest, ReplacingOrClearingOptionsKeepsTheValueValid)
{
    dropdown->SetValue(2);
    dropdown->SetOptions({{"Disabled", ""}, {"Enabled", "tick"}});
    // Index 2 no longer exists among two options, so it drops to 1. Neither this nor the later
    // clearing is reported to listeners.
    EXPECT_EQ(dropdown->Value(), 1);
    EXPECT_EQ(caption->GetText(), "Enabled");
    dropdown->ClearOptions();
    EXPECT_EQ(dropdown->Value(), 0);
    EXPECT_EQ(caption->GetText(), "");
    dropdown->SetValue(4);
    EXPECT_EQ(dropdown->Value(), 0);
    EXPECT_EQ(heard, (std::vector<int>{2}));
}

TEST_F(DropdownTest, CaptionImageShowsTheOptionsPicture)
{
    Image* image = Box("Picture", 0, 0, 30, 30, &dropdown->Object())->AddComponent<Image>();
    dropdown->SetOptions({{"Plain", ""}, {"Sunny", "sun"}});
    dropdown->SetCaptionImage(image);
    EXPECT_FALSE(image->Enabled());
    dropdown->SetValue(1);
    EXPECT_EQ(image->Sprite(), "sun");
    EXPECT_TRUE(image->Enabled());
}

TEST_F(DropdownTest, ClickingOpensTheListAndAnOptionChoosesIt)
{
    router.Click({150, 515});
    ASSERT_TRUE(dropdown->IsExpanded());
    SceneObject* list = dropdown->ListObject();
    ASSERT_EQ(list->Children().size(), 3u);
    EXPECT_EQ(list->Children()[2]->GetComponent<Button>()->Label(), "High");
    // The list hangs below the dropdown, one dropdown height per option.
    EXPECT_EQ(Canvas::ScreenRect(*list->Children()[2]), Rect(100, 410, 200, 30));

    // The third option spans y 410 to 440, so 425 hits its middle.
    router.Click({150, 425});
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(dropdown->Value(), 2);
    EXPECT_EQ(heard, std::vector<int>{2});
    // The list closes at once, but its object is looked for only after a step, which leaves room
    // for deferred removal.
    E().Step();
    EXPECT_EQ(dropdown->Object().FindChild("Dropdown List"), nullptr);
}

} // namespace
