/*
 * Checks a slider's value rules and its link to the pointer and to its fill and handle. Values set
 * from code or by pointer are limited to the range and, if asked, rounded; listeners hear the
 * resulting value, and only when it changed. The pointer tests use a 200 x 20 slider whose
 * lower-left corner is at (100, 100), so a position turns into a fraction of its length by simple
 * division.
 */
#include "platform/ui/Slider.h"

#include "UiTest.h"

#include <cmath>
#include <limits>
#include <vector>

using namespace engine;
using namespace engine::ui;

namespace
{

class SliderTest : public ui_test::UiTest
{
protected:
    Slider* MakeSlider(float min, float max, bool whole = false)
    {
        Slider* s = Panel("Slider", 100, 100, 200, 20)->AddComponent<Slider>();
        s->SetMinValue(min);
        s->SetMaxValue(max);
        s->SetWholeNumbers(whole);
        // Added after the range is set, so the set-up itself is not heard. Clearing the list drops
        // what earlier sliders of the same test recorded.
        s->onValueChanged.AddListener([this](float v) { heard.push_back(v); });
        heard.clear();
        return s;
    }
    std::vector<float> heard;
};

TEST_F(SliderTest, ValuesAreClampedAndRounded)
{
    struct Case
    {
        float min, max;
        bool whole;
        float set, expected;
    };
    // The range may be given backwards: with 5 and 0, a value of 7.5 becomes 5 and -1 becomes 0.
    // Between 0.2 and 0.8 there is no whole number, and the result is the minimum 0.2, not the 0.8
    // that rounding 0.7 to 1 and then clamping would give.
    const Case cases[] = {
        {0, 1, false, 0.25f, 0.25f},    {0, 1, false, -3, 0},      {0, 1, false, 7, 1},
        {0, 100, true, 41.6f, 42},      {0, 100, true, 41.4f, 41}, {-1, 240, true, -5, -1},
        {5, 0, false, 7.5f, 5},         {5, 0, false, -1, 0},      {0.2f, 0.8f, true, 0.7f, 0.2f},
        {-90, 90, false, 12.5f, 12.5f},
    };
    for (const Case& c : cases)
    {
        Slider* s = MakeSlider(c.min, c.max, c.whole);
        s->SetValue(c.set);
        EXPECT_FLOAT_EQ(s->Value(), c.expected)
            << c.min << ".." << c.max << " whole " << c.whole << " set " << c.set;
    }
}

TEST_F(SliderTest, NotifiesOnlyOnChangesMadeWithNotify)
{
    Slider* s = MakeSlider(0, 10);
    s->SetValue(3);
    s->SetValue(3);              // unchanged: nothing heard
    s->SetValueWithoutNotify(4); // changed quietly
    s->SetValue(20);             // clamped to 10
    s->SetMaxValue(5);           // re-clamps, notifying
    s->SetWholeNumbers(true);    // 5 is whole already
    // The list holds the values after clamping, so 20 is heard as 10. The quiet change to 4 is
    // missing from it, although it did take effect.
    EXPECT_EQ(heard, (std::vector<float>{3, 10, 5}));
    EXPECT_FLOAT_EQ(s->NormalizedValue(), 1.0f);
}

TEST_F(SliderTest, ValuesThatAreNotNumbersAreRefused)
{
    Slider* s = MakeSlider(0, 1);
    s->SetValue(0.5f);
    heard.clear();
    s->SetValue(std::numeric_limits<float>::quiet_NaN());
    // Infinity is refused like NaN rather than clamped to the maximum, so the value stays 0.5 and
    // each of the two calls logs its own warning.
    s->SetValue(std::numeric_limits<float>::infinity());
    EXPECT_FLOAT_EQ(s->Value(), 0.5f);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(m_log.Count(LogLevel::Warning, "Slider 'Slider' refused a value that is not a number"), 2);
}

TEST_F(SliderTest, FillAndHandleFollowTheValue)
{
    Slider* s = MakeSlider(0, 100);
    SceneObject* fill = Box("Fill", 0, 0, 0, 0, &s->Object());
    SceneObject* handle = Box("Handle", 0, 0, 10, 10, &s->Object());
    s->SetFillRect(fill);
    s->SetHandleRect(handle);
    s->SetValue(25);
    EXPECT_FLOAT_EQ(fill->Node().Rect()->anchorMax.x, 0.25f);
    EXPECT_FLOAT_EQ(handle->Node().Rect()->anchorMin.x, 0.25f);
    // Turning the direction round moves the fill at once, with no new value set: a quarter filled
    // from the right spans 0.75 to 1.
    s->SetDirection(SliderDirection::RightToLeft);
    EXPECT_FLOAT_EQ(fill->Node().Rect()->anchorMin.x, 0.75f);
    EXPECT_FLOAT_EQ(fill->Node().Rect()->anchorMax.x, 1.0f);
}

TEST_F(SliderTest, PressAndDragSetTheValueFromThePointer)
{
    Slider* s = MakeSlider(0, 100, true);
    router.MouseButtonDown(MouseButton::Left, {150, 110}); // a quarter along the 200-unit slider
    EXPECT_FLOAT_EQ(s->Value(), 25);
    // The pointer is 151 of 200 units along, which is 75.5 and rounds to 76. Further on, x = 900
    // is far outside the slider, but the drag goes on and the value stops at 100.
    router.MouseMoved({251, 110}); // no drag threshold for sliders
    EXPECT_FLOAT_EQ(s->Value(), 76);
    router.MouseMoved({900, 110});
    router.MouseButtonUp(MouseButton::Left, {900, 110});
    EXPECT_FLOAT_EQ(s->Value(), 100);
    EXPECT_EQ(heard, (std::vector<float>{25, 76, 100}));

    s->SetInteractable(false);
    // Would set the value to 5 if the slider still took presses.
    router.Click({110, 110});
    EXPECT_FLOAT_EQ(s->Value(), 100);
}

TEST_F(SliderTest, ThePointerMapsOntoEveryDirection)
{
    // One slider serves all four directions. The expected values alternate between 25 and 75, so
    // every press has to change the value left by the one before.
    Slider* s = MakeSlider(0, 100);
    // The same point works for both axes because 50 / 200 and 5 / 20 are both a quarter; the
    // reversed directions read it as three quarters.
    const Vector2 point{150, 105}; // a quarter along the 200 x 20 slider from its left and its bottom
    const struct
    {
        SliderDirection direction;
        float value;
    } cases[] = {
        {SliderDirection::LeftToRight, 25},
        {SliderDirection::RightToLeft, 75},
        {SliderDirection::BottomToTop, 25},
        {SliderDirection::TopToBottom, 75},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.direction));
        s->SetDirection(c.direction);
        router.MouseButtonDown(MouseButton::Left, point);
        router.MouseButtonUp(MouseButton::Left, point);
        EXPECT_FLOAT_EQ(s->Value(), c.value);
    }
}

} // namespace
