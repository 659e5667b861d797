/*
 * Exercises the colour side of UI graphics: timed alpha fades, the mix of colour, tint and render
 * alpha, and the tint a button gives its image. The three factors are stored apart and meet only
 * in the drawn colour, so a fade or a change of state leaves the graphic's own colour alone. Fades
 * advance as the engine steps.
 */
#include "platform/ui/Graphic.h"

#include "UiTest.h"
#include "platform/ui/Button.h"

using namespace engine;
using namespace engine::ui;

namespace
{

class GraphicTest : public ui_test::UiTest
{
protected:
    // Panel already supplies an Image, so it is fetched, not added.
    Image* image = Panel("Image", 0, 0, 10, 10)->GetComponent<Image>();
};

TEST_F(GraphicTest, CrossFadeCountsRealOrGameTime)
{
    struct Case
    {
        bool ignoreTimeScale;
        float timeScale;
        float alphaAfterHalfASecond;
    };
    const Case cases[] = {
        {true, 0.0f, 0.5f},  // frozen game: a real-time fade still runs
        {false, 0.0f, 1.0f}, // frozen game: a game-time fade stands still
        {false, 0.5f, 0.75f},
        {true, 0.5f, 0.5f},
    };
    for (const Case& c : cases)
    {
        // Also ends the fade the previous case left unfinished.
        image->SetRenderAlpha(1.0f);
        E().SetTimeScale(c.timeScale);
        image->CrossFadeAlpha(0.0f, 1.0f, c.ignoreTimeScale);
        // Thirty frames are half a second of real time. At scale 0.5 a game-time fade has run 0.25
        // s of its one second, leaving 0.75.
        E().StepFrames(30);
        EXPECT_NEAR(image->RenderAlpha(), c.alphaAfterHalfASecond, 1e-3f)
            << "real time " << c.ignoreTimeScale << ", scale " << c.timeScale;
        EXPECT_EQ(image->GetColor(), Color::White()) << "fades never touch the colour";
    }
    E().SetTimeScale(0.0f);
    image->CrossFadeAlpha(0.2f, 0.25f, true);
    E().StepFrames(30);
    EXPECT_FLOAT_EQ(image->RenderAlpha(), 0.2f);
    EXPECT_FALSE(image->IsFading());
}

TEST_F(GraphicTest, SettingTheAlphaEndsAFade)
{
    image->CrossFadeAlpha(0.0f, 1.0f, true);
    E().StepFrames(6);
    image->SetRenderAlpha(0.9f);
    // Long enough for the old fade to reach 0 if it were still running.
    E().StepFrames(60);
    EXPECT_FLOAT_EQ(image->RenderAlpha(), 0.9f);
    image->CrossFadeAlpha(0.3f, 0.0f, true); // no duration: at once
    EXPECT_FLOAT_EQ(image->RenderAlpha(), 0.3f);
}

TEST_F(GraphicTest, DrawnColourCombinesColourTintAndRenderAlpha)
{
    image->SetColor({1.0f, 0.5f, 0.0f, 0.8f});
    image->SetTint({0.5f, 0.5f, 0.5f, 0.5f});
    image->SetRenderAlpha(0.5f);
    // Alpha is 0.8 x 0.5 x 0.5 = 0.2; render alpha does not touch red, green or blue.
    EXPECT_EQ(image->DrawnColor(), Color(0.5f, 0.25f, 0.0f, 0.2f));
}

TEST_F(GraphicTest, SelectablesTintTheirGraphicByState)
{
    Button* button = image->Object().AddComponent<Button>();
    ColorBlock colors;
    colors.normal = {1, 1, 1, 1};
    colors.highlighted = {0.9f, 0.9f, 0.9f, 1};
    colors.pressed = {0.5f, 0.5f, 0.5f, 1};
    colors.selected = {0.7f, 0.7f, 0.7f, 1};
    colors.disabled = {0.2f, 0.2f, 0.2f, 0.5f};
    button->SetColors(colors);
    EXPECT_EQ(image->Tint(), colors.normal);
    router.MouseMoved({5, 5});
    EXPECT_EQ(image->Tint(), colors.highlighted);
    router.MouseButtonDown(MouseButton::Left, {5, 5});
    EXPECT_EQ(button->State(), SelectionState::Pressed);
    EXPECT_EQ(image->Tint(), colors.pressed);
    router.MouseButtonUp(MouseButton::Left, {5, 5});
    router.MouseMoved({500, 500});
    // The click left the button selected, so moving the pointer away does not bring back the
    // normal tint.
    EXPECT_EQ(image->Tint(), colors.selected);
    button->SetInteractable(false);
    EXPECT_EQ(image->Tint(), colors.disabled);
}

} // namespace
