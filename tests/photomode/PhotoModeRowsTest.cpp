/*
 * Checks the rows photo mode builds at run time, along with their text wrapping, number input,
 * tooltips and the lookup of profiles. A builder takes a RowRef to fill, a parent panel and the
 * starting value. The tests then look at which widgets are active, what they show and which
 * callbacks ran. Builders depend on static state: the row template must be set before the first
 * build, and the list of current elements grows with the rows, so the fixture sets one and empties
 * the other before a test starts.
 */
#include "content/photomode/PhotoModeTemplates.h"
#include "photomode/LivePhotoMode.h"
#include "photomode/PhotoModeUtils.h"
#include "platform/engine/Log.h"
#include "platform/ui/UiTest.h"
#include "ui/TooltipManager.h"
#include "ui/TooltipProfile.h"
#include "ui/TooltipTrigger.h"

#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

using namespace engine;
using namespace Veldra;

namespace
{

// A break at the very end adds no empty line, and an empty text gives no lines at all.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// A null pointer and an object that is not a Component both fail the cast, so they count as not
// shown instead of crashing the check.
bool Shown(const Trackable* widget)
{
    const auto* component = dynamic_cast<const Component*>(widget);
    return component && component->Object().ActiveSelf();
}

/// A panel rectangle on the UI test's canvas, the game's row template and a tooltip manager.
class PhotoModeRowsTest : public ui_test::UiTest
{
protected:
    PhotoModeRowsTest()
    {
        PhotoModeUtils::m_runtimeUITemplate = content::PhotoModeTemplates::Row();
        LivePhotoMode::CurrentRuntimeUIElements.clear();
        panel = Box("Camera Panel", 0, 0, 640, 600);
        manager = Make("Tooltip Manager")->AddComponent<TooltipManager>();
        manager->m_tooltipProfile = std::make_shared<TooltipProfile>();
        // An entry holds an id, a header and a text. The first id equals a row name, so that row
        // finds it without being given an id; the second differs from any row name used here and
        // can only be found by id.
        manager->m_tooltipProfile->m_tooltips = {
            {"Field of View", "Field of View", "Vertical angle of the camera"},
            {"photo.sun", "Sun", "Heading of the sun"}};
    }
    // The template is static and would otherwise outlive the fixture and reach tests that never
    // set it.
    ~PhotoModeRowsTest() override { PhotoModeUtils::m_runtimeUITemplate.reset(); }

    SceneObject* panel = nullptr;
    TooltipManager* manager = nullptr;
    PhotoModeUtils::RowRef row;
};

} // namespace

TEST_F(PhotoModeRowsTest, UpdateWrapBreaksAtTheLastBlankWithinSixtyEightCharacters)
{
    // Without a blank to break at, the text is cut at the limit: 150 characters give 68, 68 and
    // 14.
    const std::string noBlank(150, 'x');
    EXPECT_EQ(Lines(PhotoModeUtils::UpdateWrap(noBlank)),
              (std::vector<std::string>{std::string(68, 'x'), std::string(68, 'x'), std::string(14, 'x')}));
    EXPECT_EQ(PhotoModeUtils::UpdateWrap("abc def"), "abc def");
    EXPECT_EQ(PhotoModeUtils::UpdateWrap(""), "");

    std::string sentence;
    // Ten words of 5 characters, thirty of 6 and 39 blanks make 269 characters. Three lines of 68
    // with two dropped blanks cover at most 206, so more than three lines are needed.
    for (int i = 0; i < 40; ++i)
        sentence += (i ? " " : "") + std::string("word") + std::to_string(i);
    const std::vector<std::string> lines = Lines(PhotoModeUtils::UpdateWrap(sentence));
    std::string joined;
    for (const std::string& line : lines)
    {
        EXPECT_LE(line.size(), 68u);
        // Putting one blank back at each break must give the sentence again, which would fail if a
        // word were split, lost or repeated.
        joined += (joined.empty() ? "" : " ") + line;
    }
    EXPECT_EQ(joined, sentence) << "only the blanks at the breaks are dropped";
    EXPECT_GT(lines.size(), 3u);
}

TEST_F(PhotoModeRowsTest, TypedNumbersAreClampedParsedOrIgnored)
{
    struct Case
    {
        const char* typed;
        // No value means the callback must not run, which is different from running with 0.
        std::optional<float> applied;
        const char* inputAfterWriteBack; // what the field shows once the value is written back
    };
    const Case cases[] = {
        {"7.5", 5.0f, "5"}, // clamped: the input is rewritten
        {"", 0.0f, ""},     // empty counts as 0, inside the bounds: the text stays
        {"abc", std::nullopt, "abc"},
        {"2.5", 2.5f, "2.5"}, // inside the bounds: left as typed
        {"-1", 0.0f, "0"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.typed);
        std::optional<float> applied;
        // Building anew for each case gives it a fresh row starting at 1, so no text or flag
        // carries over from the case before.
        PhotoModeUtils::CreateSlider(row, panel, "Exposure", 1.0f, 0.0f, 5.0f, nullptr, nullptr);
        ASSERT_TRUE(row);
        // The flag starts cleared and the field holds the typed text, as if the player had just
        // edited it. The text must be in place first, because the last checks compare what is left
        // of it.
        row->m_isUsingSlider = false;
        row->SetInput(c.typed, 0);
        PhotoModeUtils::GetAndSetFloatValue(
            c.typed, [&](float v) { applied = v; }, {0.0f, 5.0f}, row.Get());
        EXPECT_EQ(applied, c.applied);
        // The callback only records the value, so the test does the write-back itself. For 7.5 it
        // writes the clamped 5; for abc nothing was applied and the field keeps its text.
        if (applied)
            PhotoModeUtils::SetSliderValue(row.Get(), *applied);
        EXPECT_EQ(row->GetInput(0), c.inputAfterWriteBack);
        EXPECT_FALSE(row->m_isUsingSlider) << "the write-back clears the request";
    }
    // The text is a valid number inside the bounds, yet without a row the callback must not run.
    PhotoModeUtils::GetAndSetFloatValue(
        "1", [](float) { FAIL(); }, {0.0f, 5.0f}, nullptr); // no row
}

TEST_F(PhotoModeRowsTest, EachBuilderShowsItsPartsAndRunsItsCallbackOnce)
{
    std::vector<std::string> calls;
    // Returns a generic callback, so one helper serves float, int, bool and text parameters. The
    // name is captured by value because the parameter is gone once note returns, while calls is
    // shared by reference to keep the order across builders.
    auto note = [&](std::string what)
    {
        return [&calls, what](auto v)
        {
            std::ostringstream s;
            s << what << "=" << v;
            calls.push_back(s.str());
        };
    };

    PhotoModeUtils::CreateSlider(row, panel, "Field of View", 60.0f, 1.0f, 115.0f, note("slider"), nullptr);
    EXPECT_EQ(row->GetLabel(0), "Field of View");
    EXPECT_EQ(row->GetInput(0), "60.0");
    EXPECT_FLOAT_EQ(row->GetSlider(), 60.0f) << "bounds are set before the value";
    EXPECT_FALSE(row->m_slider->WholeNumbers());
    EXPECT_TRUE(Shown(row->m_slider.Get()) && Shown(row->m_inputs[0].Get()));
    EXPECT_FALSE(Shown(row->m_toggle.Get()) || Shown(row->m_dropdown.Get()) || Shown(row->m_labels[1].Get()));
    EXPECT_FALSE(Shown(row->m_colorPreviewButton.Get()) || row->m_headerObject->ActiveSelf());
    EXPECT_EQ(row->Object().Name(), "Field of View");
    EXPECT_EQ(row->Object().Parent(), panel);

    // The rows below get a RowRef of their own, since building into a filled one destroys the row
    // it held.
    PhotoModeUtils::RowRef intRow;
    PhotoModeUtils::CreateIntSlider(intRow, panel, "Target FPS", 120, -1, 240, note("int"), nullptr);
    EXPECT_EQ(intRow->GetInput(0), "120");
    EXPECT_TRUE(intRow->m_slider->WholeNumbers());
    EXPECT_EQ(intRow->m_inputs[0]->Validation(), ui::CharacterValidation::Integer);

    PhotoModeUtils::RowRef display;
    // Here the shown text is passed apart from the number. The label reads 15:30, while the
    // callback still gets 15.5.
    PhotoModeUtils::CreateSlider(display, panel, "Time", 15.5f, "15:30", 0.0f, 24.0f, note("display"));
    EXPECT_EQ(display->GetLabel(1), "15:30");
    EXPECT_TRUE(Shown(display->m_labels[1].Get()));
    EXPECT_FALSE(Shown(display->m_inputs[0].Get()));

    PhotoModeUtils::RowRef toggle;
    PhotoModeUtils::CreateToggle(toggle, panel, "Show Reticle", true, note("toggle"));
    EXPECT_TRUE(toggle->GetToggle());
    EXPECT_TRUE(Shown(toggle->m_toggle.Get()));
    EXPECT_FALSE(Shown(toggle->m_slider.Get()));

    PhotoModeUtils::RowRef header;
    PhotoModeUtils::CreateTitleHeader(header, panel, "Camera Settings");
    EXPECT_TRUE(header->m_headerObject->ActiveSelf());
    EXPECT_FALSE(header->m_labelPanelObject->ActiveSelf() || header->m_propertyPanelObject->ActiveSelf());
    EXPECT_EQ(header->m_headerText->GetText(), "Camera Settings");

    PhotoModeUtils::RowRef label;
    PhotoModeUtils::CreateLabel(label, panel, "Resolution", "1280 x 720");
    EXPECT_EQ(label->GetLabel(1), "1280 x 720");

    // The button and the colour row share this counter. It must be 1 after the first click and 2
    // after the second, so an action run during the building of the colour row would show up as 3.
    int clicks = 0;
    PhotoModeUtils::RowRef button;
    PhotoModeUtils::CreateButton(button, panel, "Screenshot", "Take", [&] { ++clicks; });
    EXPECT_EQ(button->m_buttons[0]->Label(), "Take");
    button->m_buttons[0]->Click();
    EXPECT_EQ(clicks, 1) << "a button's action runs on click only";

    PhotoModeUtils::RowRef color;
    PhotoModeUtils::CreateColorField(color, panel, "Fog Color", {0.2f, 0.4f, 0.6f, 1.0f}, [&] { ++clicks; });
    EXPECT_EQ(color->m_colorPreviewButton->Colors().normal, (Color{0.2f, 0.4f, 0.6f, 1.0f}));
    color->m_colorPreviewButton->Click();
    EXPECT_EQ(clicks, 2);

    PhotoModeUtils::RowRef vector;
    // The components are rounded to one decimal, 1.26 to 1.3, and the callbacks receive that text.
    // This is why the list below expects y=-2.0, where a streamed float would print -2.
    PhotoModeUtils::CreateVector(vector, panel, "Offset", Vector3{1.26f, -2.0f, 3.0f}, note("x"), note("y"),
                                 note("z"));
    EXPECT_TRUE(vector->m_vector3Object->ActiveSelf());
    EXPECT_FALSE(vector->m_vector2Object->ActiveSelf());
    EXPECT_EQ(vector->m_vector3InputX->GetText(), "1.3");

    PhotoModeUtils::RowRef banner;
    // The image is looked up by the row's name. With no matching entry, as for the second banner,
    // the row is still built but its image stays hidden.
    PhotoModeUtils::CreateBannerImage(banner, panel, "Logo", {{"Logo", "ui/star", {200.0f, 80.0f}}});
    EXPECT_TRUE(Shown(banner->m_image.Get()));
    EXPECT_EQ(banner->m_image->Sprite(), "ui/star");
    PhotoModeUtils::RowRef noBanner;
    PhotoModeUtils::CreateBannerImage(noBanner, panel, "Missing", {});
    EXPECT_FALSE(Shown(noBanner->m_image.Get()));

    // Seven entries, in building order: one for each value row and three for the vector. A second
    // initial call from any of these builders would make the list longer.
    EXPECT_EQ(calls, (std::vector<std::string>{"slider=60", "int=120", "display=15.5", "toggle=1", "x=1.3",
                                               "y=-2.0", "z=3.0"}));
    // Eleven rows were built, and the banner without an image counts as well.
    EXPECT_EQ(LivePhotoMode::CurrentRuntimeUIElements.size(), 11u);
    EXPECT_FALSE(PhotoModeUtils::m_isSettingValues);
}

TEST_F(PhotoModeRowsTest, ADropdownShowsItsOptionsAndTakesABoolAsOneOrZero)
{
    std::vector<int> seen;
    // The value is a bool here and selects option 1, so the callback receives an int and has to
    // convert it back.
    PhotoModeUtils::CreateDropdown(
        row, panel, "Depth of Field", true, [&](int v) { seen.push_back(v); },
        PhotoModeValues::GetDefaultToggleOptions());
    EXPECT_EQ(row->m_dropdown->Value(), 1);
    ASSERT_EQ(row->m_dropdown->Options().size(), 2u);
    EXPECT_EQ(row->m_dropdown->Options()[1].text, "Enabled");
    EXPECT_EQ(seen.back(), 1) << "the initial callback carries the option";
    EXPECT_TRUE(PhotoModeUtils::ConvertIntToBool(seen.back()));
    EXPECT_EQ(PhotoModeUtils::ConvertBoolToInt(false), 0);
    // Any number other than 0 counts as true, negative ones too.
    EXPECT_TRUE(PhotoModeUtils::ConvertIntToBool(-3));
}

TEST_F(PhotoModeRowsTest, ASecondBuildIntoTheSameFieldDestroysTheFirstRow)
{
    PhotoModeUtils::CreateToggle(row, panel, "Rain", false, nullptr);
    // This second reference must be taken before the rebuild, because row itself is pointed at the
    // new object. It turns empty once the first row is destroyed.
    Ref<PhotoModeUIHelper> first = row;
    PhotoModeUtils::CreateToggle(row, panel, "Rain", true, nullptr);
    EXPECT_NE(row.Get(), first.Get());
    // The old row is only required to be gone after a step, so the checks on it and on the number
    // of children come afterwards.
    E().Step();
    EXPECT_FALSE(first) << "the first row is gone";
    ASSERT_TRUE(row);
    EXPECT_EQ(panel->Children().size(), 1u);

    // Clearing a panel keeps what is excepted, as the row template kept in a panel.
    PhotoModeUtils::RowRef other;
    PhotoModeUtils::CreateLabel(other, panel, "Kept", "");
    // The exception is given as the row's scene object, not its helper. The toggle row is not
    // listed and must be gone after the step.
    PhotoModeUtils::RemoveAllChildren(panel, {&other->Object()});
    E().Step();
    EXPECT_FALSE(row);
    EXPECT_TRUE(other);
}

TEST_F(PhotoModeRowsTest, TooltipsComeByIdOrRowNameAndGoWhenTurnedOff)
{
    PhotoModeUtils::CreateSlider(row, panel, "Field of View", 60.0f, 1.0f, 115.0f, nullptr, nullptr);
    auto* trigger = row->Object().GetComponent<TooltipTrigger>();
    ASSERT_NE(trigger, nullptr) << "found by the row name";
    EXPECT_EQ(trigger->m_tooltipContent, "Vertical angle of the camera");

    PhotoModeUtils::RowRef sun;
    // No entry is named Sun Rotation, so a trigger here can only come from the id.
    PhotoModeUtils::CreateSlider(sun, panel, "Sun Rotation", 0.0f, 0.0f, 360.0f, nullptr, nullptr, true,
                                 "photo.sun");
    ASSERT_NE(sun->Object().GetComponent<TooltipTrigger>(), nullptr);
    EXPECT_EQ(sun->Object().GetComponent<TooltipTrigger>()->m_tooltipHeader, "Sun");

    PhotoModeUtils::RowRef none;
    PhotoModeUtils::CreateLabel(none, panel, "Unknown", "");
    EXPECT_EQ(none->Object().GetComponent<TooltipTrigger>(), nullptr);

    // Turning the tooltip off takes an existing trigger away, and the lookup below sees that
    // without a step in between.
    PhotoModeUtils::AddTooptipToObject(&row->Object(), false, "", "Field of View");
    EXPECT_EQ(row->Object().GetComponent<TooltipTrigger>(), nullptr);
    // A missing object is ignored; the check is that the call returns.
    PhotoModeUtils::AddTooptipToObject(nullptr, true, "x", "y");
}

TEST_F(PhotoModeRowsTest, ProfileLookupsByNameAndIndex)
{
    const std::vector<std::shared_ptr<PhotoModeProfile>> profiles = {
        std::make_shared<PhotoModeProfile>("Day"), std::make_shared<PhotoModeProfile>("Night"),
        std::make_shared<PhotoModeProfile>("Fog")};
    // Comparing shared pointers shows that the lookup returns the listed profile itself and not a
    // copy.
    EXPECT_EQ(PhotoModeUtils::LoadPhotoModeProfile("Night", profiles), profiles[1]);
    EXPECT_EQ(PhotoModeUtils::LoadPhotoModeProfile("Dusk", profiles), nullptr);
    EXPECT_EQ(PhotoModeUtils::LoadPhotoModeProfile(2, profiles), profiles[2]);

    // Clearing first makes the count below cover only this one lookup.
    m_log.Clear();
    EXPECT_EQ(PhotoModeUtils::LoadPhotoModeProfile(5, profiles), nullptr);
    ASSERT_EQ(m_log.Lines().size(), 1u);
    EXPECT_EQ(m_log.Lines()[0].level, LogLevel::Error);
    EXPECT_EQ(m_log.Lines()[0].text, "The idx was out of range please provide an id from 0 to 2");
    EXPECT_EQ(PhotoModeUtils::LoadPhotoModeProfile(-1, profiles), nullptr);

    m_log.Clear();
    // An empty list gives nothing and logs nothing, although index 0 is out of range there too;
    // the message could not name a valid range.
    EXPECT_EQ(PhotoModeUtils::LoadPhotoModeProfile(0, {}), nullptr);
    EXPECT_TRUE(m_log.Lines().empty());
}

TEST_F(PhotoModeRowsTest, AMissingTemplateBuildsNothing)
{
    // Undoes what the fixture set up, so the builder has nothing to copy a row from.
    PhotoModeUtils::m_runtimeUITemplate.reset();
    bool called = false;
    PhotoModeUtils::CreateToggle(row, panel, "Snow", true, [&](bool) { called = true; });
    EXPECT_FALSE(row);
    EXPECT_FALSE(called);
    // The early way out must not leave this flag raised, as it is shared by all rows.
    EXPECT_FALSE(PhotoModeUtils::m_isSettingValues);
}
