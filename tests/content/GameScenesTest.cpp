/*
 * Drives the game's shell from the splash through the menus into a level, with simulated time,
 * keys, mouse and button presses. The fixture registers the build list and loads its first scene,
 * so each test begins on the splash; most then load scene 1 directly to skip the wait. Results are
 * read from the active scene's name, the menu manager's stack and what the application object
 * recorded, such as opened links or a quit request. An action's effect is usually checked after at
 * least one step.
 */
#include "ads/AdsManager.h"
#include "content/GameBuildList.h"
#include "content/ScreenNotice.h"
#include "platform/ui/Text.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "shell/FuelMenu.h"
#include "shell/GameMenu.h"
#include "shell/LevelCompleteMenu.h"
#include "shell/LevelLoader.h"
#include "shell/LevelLoseMenu.h"
#include "shell/LevelSelectMenu.h"
#include "shell/MainMenu.h"
#include "shell/MenuManager.h"
#include "shell/MessageMenu.h"
#include "shell/MissionSelectModeMenu.h"
#include "shell/PauseMenu.h"
#include "shell/SettingsMenu.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace content
{
namespace
{

class GameScenesTest : public testing_support::EngineTest
{
protected:
    GameScenesTest()
    {
        GameBuildList::AddTo(E().Scenes());
        E().Scenes().Load(0);
        E().Step();
    }

    std::string ActiveScene() { return E().Scenes().ActiveScene().Name(); }

    static std::vector<std::string> StackNames()
    {
        // No manager gives an empty list, so a comparison with expected names fails instead of
        // crashing.
        const auto* manager = Quillmar::UI::MenuManager::Instance();
        return manager ? manager->StackNames() : std::vector<std::string>{};
    }

    /// Clicks the active button with this label; false when there is none.
    bool Press(const std::string& label)
    {
        // Only the first button with the label is clicked, and the outcome of Click itself is
        // returned, so false can also come from a button that was found.
        for (auto* button : E().FindComponents<engine::ui::Button>())
            if (button->Label() == label)
                return button->Click();
        return false;
    }
};

TEST_F(GameScenesTest, TheBuildListStartsWithTheSplashAndTheMainMenu)
{
    ASSERT_GE(E().Scenes().BuildCount(), 2);
    EXPECT_EQ(E().Scenes().BuildEntryAt(0)->name, "Splash");
    EXPECT_EQ(E().Scenes().BuildEntryAt(1)->name, "Main_Menu");
    EXPECT_EQ(ActiveScene(), "Splash");
}

TEST_F(GameScenesTest, TheSplashFadesInThenIntoTheMainMenu)
{
    const auto* title = E().FindObject("Title")->GetComponent<engine::ui::Graphic>();
    // The checks fall at about 1.0, 2.5 and 3.1 s: title half faded in, title full with the splash
    // still up, main menu. The scene change must therefore come between the last two. The title is
    // not touched after that, as it belongs to the splash.
    E().StepSeconds(1.0);
    EXPECT_GT(title->RenderAlpha(), 0.3f);
    EXPECT_LT(title->RenderAlpha(), 0.7f);
    E().StepSeconds(1.5);
    EXPECT_FLOAT_EQ(title->RenderAlpha(), 1.0f);
    EXPECT_EQ(ActiveScene(), "Splash") << "the splash waits its delay after the fade-in";

    E().StepSeconds(0.6);
    EXPECT_EQ(ActiveScene(), "Main_Menu");
    EXPECT_EQ(StackNames(), std::vector<std::string>{"MainMenu"});
    EXPECT_NE(Quillmar::Ads::AdsManager::Instance(), nullptr);
}

TEST_F(GameScenesTest, AnyKeyEndsTheSplashEarly)
{
    E().StepSeconds(0.5);
    E().GetInput().TapKey(engine::KeyCode::Space);
    // Only about 1.6 s have passed in all, while the test above still finds the splash at 2.5 s,
    // so the key must have caused the change.
    E().StepSeconds(1.1);
    EXPECT_EQ(ActiveScene(), "Main_Menu");
}

TEST_F(GameScenesTest, TheMainMenuSceneMakesEveryMenuOnceAcrossReloads)
{
    E().Scenes().Load(1);
    E().Step();
    // Every menu class has its one live instance (hidden ones are found through the manager).
    EXPECT_NE(Quillmar::UI::MainMenu::Instance(), nullptr);
    EXPECT_NE(Quillmar::UI::SettingsMenu::Instance(), nullptr);
    EXPECT_NE(Quillmar::UI::LevelSelectMenu::Instance(), nullptr);
    EXPECT_NE(Quillmar::UI::GameMenu::Instance(), nullptr);
    EXPECT_NE(Quillmar::UI::PauseMenu::Instance(), nullptr);
    EXPECT_NE(Quillmar::UI::LevelCompleteMenu::Instance(), nullptr);
    EXPECT_NE(Quillmar::UI::LevelLoseMenu::Instance(), nullptr);
    EXPECT_NE(Quillmar::UI::MissionSelectModeMenu::Instance(), nullptr);
    EXPECT_NE(MessageMenu::Instance(), nullptr);
    EXPECT_NE(Quillmar::UI::FuelMenu::Instance(), nullptr);
    // Kept to compare after the reload: the same pointer and a count of one show that the manager
    // survived and that the scene did not add a second.
    auto* manager = Quillmar::UI::MenuManager::Instance();

    Quillmar::UI::LevelLoader::LoadMainMenuLevel();
    E().StepFrames(2);
    EXPECT_EQ(Quillmar::UI::MenuManager::Instance(), manager);
    EXPECT_EQ(E().FindComponents<Quillmar::UI::MenuManager>().size(), 1u);
    EXPECT_EQ(E().FindComponents<Quillmar::Ads::AdsManager>().size(), 1u);
    // The stack survives along with its manager, and the reloaded scene opens the main menu on top
    // of the old entry, hence the name twice.
    EXPECT_EQ(StackNames(), (std::vector<std::string>{"MainMenu", "MainMenu"}));
}

TEST_F(GameScenesTest, MenuButtonsAreBoundToTheirMenus)
{
    E().Scenes().Load(1);
    E().Step();
    EXPECT_TRUE(Press("Rate Us"));
    EXPECT_EQ(E().App().OpenedUrls().size(), 1u);

    // Press looks among active buttons, so a hidden menu's label is not found. Back then closes
    // the settings and leaves the main menu alone on the stack.
    Quillmar::UI::SettingsMenu::Open();
    EXPECT_FALSE(Press("Rate Us")) << "the main menu is hidden under the settings";
    EXPECT_TRUE(Press("Back"));
    EXPECT_EQ(StackNames(), std::vector<std::string>{"MainMenu"});
}

TEST_F(GameScenesTest, AMouseClickOnAButtonPressesIt)
{
    E().Scenes().Load(1);
    E().Step();
    // The click goes through the real mouse path, aimed at the button's centre: x 100 with width
    // 200 gives 200. An empty rectangle would leave nothing to hit, so the width is asserted
    // first.
    const engine::Rect rect = engine::ui::Canvas::ScreenRect(*E().FindObject("Rate Us Button"));
    ASSERT_GT(rect.width, 0.0f);
    engine::Input& input = E().GetInput();
    input.SetMousePosition({rect.x + rect.width / 2, rect.y + rect.height / 2});
    // Press and release each get a step of their own, so the interface sees the button down in one
    // frame and up in the next.
    input.PressMouseButton(engine::MouseButton::Left);
    E().Step();
    input.ReleaseMouseButton(engine::MouseButton::Left);
    E().Step();
    EXPECT_EQ(E().App().OpenedUrls().size(), 1u);
}

TEST_F(GameScenesTest, TheBackKeyAsksWhetherToQuit)
{
    E().Scenes().Load(1);
    E().Step();
    E().GetInput().TapKey(engine::KeyCode::Escape);
    E().Step();
    ASSERT_NE(E().FindObject("QuitMenu"), nullptr);
    EXPECT_TRUE(Press("Cancel"));
    // The dialog is looked for again only after a step, which gives its removal time to take
    // effect.
    E().Step();
    EXPECT_EQ(E().FindObject("QuitMenu"), nullptr);
    EXPECT_FALSE(E().App().QuitRequested());

    // Cancel closed the dialog, so the key has to bring up a new one. Exit only records a request,
    // which lets the test go on and read it.
    E().GetInput().TapKey(engine::KeyCode::Escape);
    E().Step();
    EXPECT_TRUE(Press("Exit Game"));
    EXPECT_TRUE(E().App().QuitRequested());
}

TEST_F(GameScenesTest, ALevelButtonLoadsItsLevelBehindTheInGameMenu)
{
    E().Scenes().Load(1);
    E().Step();
    Quillmar::UI::LevelSelectMenu::Open();
    E().Step();
    EXPECT_FALSE(Press("Level 2")) << "locked until level 1 is won";
    EXPECT_TRUE(Press("Level 1"));
    // Time for the level to load and for the in-game menu to open on top of the two menus already
    // on the stack.
    E().StepSeconds(0.5);
    EXPECT_EQ(ActiveScene(), "Level1");
    EXPECT_EQ(StackNames(), (std::vector<std::string>{"MainMenu", "LevelSelectMenu", "GameMenu"}));
}

TEST_F(GameScenesTest, ALinkThatCannotOpenSaysSoOnScreenForAFewSeconds)
{
    auto noticeText = [this]
    {
        engine::SceneObject* notice = E().FindObject(ScreenNotice::kObjectName);
        engine::SceneObject* label = notice ? notice->FindChild("Text") : nullptr;
        return label ? label->GetComponent<engine::ui::Text>()->GetText() : std::string("<none>");
    };
    EXPECT_TRUE(E().App().OpenUrl("https://example.org/help")) << "headless, a good link is only logged";
    EXPECT_EQ(noticeText(), "<none>");
    // A file link is refused, and the refusal itself puts up the notice, with no step needed
    // before it can be read.
    EXPECT_FALSE(E().App().OpenUrl("file:///etc/passwd"));
    EXPECT_EQ(noticeText(), ScreenNotice::kLinkFailed);
    // The notice's duration in frames at 60 a second, plus two to spare for the fraction the cast
    // drops; 4 s would make 242 frames.
    E().StepFrames(static_cast<int>(ScreenNotice::kSeconds * 60.0) + 2);
    EXPECT_EQ(noticeText(), "");
}

} // namespace
} // namespace content
