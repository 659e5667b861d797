#include "content/levels/StreamedWorld.h"
#include "content/levels/ToolkitCanvas.h"

#include "LevelTest.h"
#include "photomode/ScreenShotter.h"
#include "shell/PauseMenu.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/PointerInput.h"
#include "ui/Tooltip.h"
#include "ui/TooltipManager.h"
#include "ui/UIConfiguration.h"

using namespace engine;
using namespace content;

namespace
{

class ToolkitCanvasTest : public content_test::LevelTest
{
protected:
    void SetUp() override
    {
        // Not the first run: the cross-promotion panel would cover the toolkit's window.
        E().Settings().SetInt("FirstTime", 1);
        LoadLevel("FreeRoam");
        Quillmar::UI::GameMenu::Open(); // as the loading screen does once the scene is in
        E().Step();
        // The streamed world's loading screen covers everything until the tiles around the truck
        // are in.
        for (int frame = 0; frame < 600 && E().FindObject(StreamedWorld::kLoadingScreen); ++frame)
            E().Step();
    }
    void MoveMouse(Vector2 to)
    {
        E().GetInput().SetMousePosition(to);
        E().Step();
    }
};

TEST_F(ToolkitCanvasTest, FreeRoamCarriesTheToolkitCanvasWithEscapeLeftToTheGame)
{
    auto* configuration = Veldra::UIConfiguration::Instance();
    ASSERT_NE(configuration, nullptr);
    EXPECT_EQ(configuration->m_showPauseMenu, KeyCode::None);
    ASSERT_NE(E().FindComponent<Veldra::ScreenShotter>(), nullptr);
    EXPECT_EQ(E().FindComponent<Veldra::ScreenShotter>()->Object().Name(), "Screen Shotter");
    ASSERT_NE(Veldra::TooltipManager::Instance(), nullptr);

    SceneObject* help = configuration->m_textContent.Get();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->Name(), ToolkitCanvas::kHelpText);
    EXPECT_FALSE(help->ActiveSelf());
    E().GetInput().TapKey(KeyCode::U);
    E().Step();
    EXPECT_TRUE(help->ActiveSelf());

    // A full-screen menu covers the window and the help text, as it covers the driving screen;
    // both come back as the player left them.
    SceneObject* window = Find(ToolkitCanvas::kInformationWindow);
    ASSERT_NE(window, nullptr);
    Quillmar::UI::PauseMenu::Open();
    E().Step();
    EXPECT_FALSE(window->ActiveInHierarchy());
    EXPECT_FALSE(help->ActiveInHierarchy());
    Quillmar::UI::PauseMenu::Close();
    E().Step();
    EXPECT_TRUE(window->ActiveInHierarchy());
    EXPECT_TRUE(help->ActiveSelf());
    E().GetInput().TapKey(KeyCode::U);
    E().Step();
    Quillmar::UI::PauseMenu::Open();
    E().Step();
    Quillmar::UI::PauseMenu::Close();
    E().Step();
    EXPECT_FALSE(help->ActiveSelf()) << "a help text the player hid stays hidden";

    // Escape is left to the game: the toolkit opens no pause of its own over the driving screen.
    E().GetInput().TapKey(KeyCode::Escape);
    E().StepFrames(2);
    EXPECT_EQ(E().TimeScale(), 1.0f);
    EXPECT_EQ(TopMenu(), "GameMenu");
}

TEST_F(ToolkitCanvasTest, TheWindowsButtonsShowTheirTooltipsAfterTheDelay)
{
    SceneObject* button = Find("Screenshot Button");
    ASSERT_NE(button, nullptr);
    const Rect at = ui::Canvas::ScreenRect(*button);
    MoveMouse({at.x + at.width * 0.5f, at.y + at.height * 0.5f});
    E().StepSeconds(1.0);
    Veldra::Tooltip* tooltip = Veldra::TooltipManager::Instance()->m_tooltip.Get();
    ASSERT_NE(tooltip, nullptr);
    SceneObject* box = &tooltip->Object();
    EXPECT_FALSE(box->ActiveSelf());
    E().StepSeconds(1.2);
    EXPECT_TRUE(box->ActiveSelf());
    EXPECT_EQ(tooltip->m_headerText->GetText(), "Screenshot");
}

TEST_F(ToolkitCanvasTest, TheScreenshotButtonRequestsAShotAtTheEndOfItsFrame)
{
    auto* shotter = E().FindComponent<Veldra::ScreenShotter>();
    ASSERT_NE(shotter, nullptr);
    SceneObject* button = Find("Screenshot Button");
    ASSERT_NE(button, nullptr);
    auto* input = E().FindComponent<ui::PointerInput>();
    ASSERT_NE(input, nullptr);
    ASSERT_TRUE(input->Router().ClickObject(*button));
    EXPECT_TRUE(shotter->m_takeShot);
    E().Step();
    EXPECT_FALSE(shotter->m_takeShot);
    EXPECT_EQ(shotter->PendingShots(), 1); // drawn once a renderer serves the frame capture
}

} // namespace
