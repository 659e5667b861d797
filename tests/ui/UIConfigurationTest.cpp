/*
 * Drives a UIConfiguration through key presses and direct calls, and checks what it does to the
 * scene objects, the time scale, audio, cursor and log. The fixture builds everything the
 * configuration refers to while the canvas object is inactive. A test then changes fields, calls
 * Start() to activate the canvas, and uses Tap() to press a key and run one frame. Fields that are
 * read at start-up must therefore be set before Start(). The last tests also cover the tooltip
 * manager, the controller help texts and the static removal of the blur volume.
 */
#include "ui/UIConfiguration.h"

#include "platform/engine/Template.h"
#include "platform/postfx/PostProcessVolume.h"
#include "platform/ui/UiTest.h"
#include "ui/TooltipManager.h"
#include "ui/UIControllerSelection.h"

#include <string>
#include <vector>

using namespace engine;
using namespace Veldra;

namespace
{

/// The toolkit's canvas with its configuration: a help text block, a pause menu, a blur object and
/// a free camera. The configuration is added by Start(), once the test has set its fields.
class UIConfigurationTest : public ui_test::UiTest
{
protected:
    UIConfigurationTest()
    {
        helpText = Box("Controls Text Layout", 0, 0, 300, 200);
        helpText->AddComponent<ui::Text>()->SetText("U: help");
        pauseMenu = Box("Pause Menu", 0, 0, 400, 300);
        // The menu and the blur object begin inactive, so a test that finds them active knows that
        // the configuration switched them on.
        pauseMenu->SetActive(false);
        blur = Make("Blur");
        blur->SetActive(false);
        freeCamera = Make("Free Camera")->AddComponent<FreeCamera>();
        // The canvas object has to be inactive before the component is added. Otherwise the
        // configuration could start at once, before its references and the test's own settings are
        // in place.
        canvasObject->SetActive(false);
        config = canvasObject->AddComponent<UIConfiguration>();
        config->m_pauseMenu = pauseMenu;
        config->m_backgroundBlur = blur;
        // Tooltips are off by default here, so only the tooltip test has to supply a template for
        // the manager.
        config->m_useTooltips = false;
    }
    void Start() { canvasObject->SetActive(true); }
    void Tap(KeyCode key)
    {
        // The key is queued first and the frame run after it, so the configuration has handled the
        // tap by the time Tap() returns.
        E().GetInput().TapKey(key);
        E().Step();
    }

    SceneObject* helpText = nullptr;
    SceneObject* pauseMenu = nullptr;
    SceneObject* blur = nullptr;
    FreeCamera* freeCamera = nullptr;
    UIConfiguration* config = nullptr;
};

TEST_F(UIConfigurationTest, StartFindsTheHelpTextTheTextsAndTheFreeCamera)
{
    // A second text, made before Start() so that the search at start-up finds it together with the
    // help text. That gives the two entries expected in m_allTexts.
    auto* hint = Box("Photo Hint", 0, 0, 100, 20)->AddComponent<ui::Text>();
    config->m_photoModeText = hint;
    Start();
    EXPECT_EQ(UIConfiguration::Instance(), config);
    EXPECT_EQ(UIConfiguration::RenderPipeline(), EnvironmentRenderer::BuiltIn);
    EXPECT_EQ(config->m_textContent.Get(), helpText);
    EXPECT_EQ(config->m_allTexts.size(), 2u);
    EXPECT_EQ(config->m_freeCamera.Get(), freeCamera);
    EXPECT_EQ(hint->GetText(), "Photo Mode: F11 key to enable photo mode");
    // The fixture gives the blur object no volume, so the one read here was added during start-up.
    EXPECT_EQ(blur->GetComponent<PostProcessVolume>()->priority, 99.0f);
    EXPECT_EQ(blur->Layer(), 1); // TransparentFX

    // The same key hides and shows the help text, so two taps restore the first state.
    Tap(KeyCode::U);
    EXPECT_FALSE(helpText->ActiveSelf());
    Tap(KeyCode::U);
    EXPECT_TRUE(helpText->ActiveSelf());
}

// Pausing touches five things together: menu, time scale, audio, blur and the camera's input
// capture. Each is checked in both directions, because one left behind would keep the game frozen,
// silent or without camera control after the menu closes.
TEST_F(UIConfigurationTest, EscapeTwiceReturnsToTheGame)
{
    Start();
    Tap(KeyCode::Escape);
    EXPECT_TRUE(pauseMenu->ActiveSelf());
    EXPECT_EQ(E().TimeScale(), 0.0f);
    EXPECT_TRUE(E().App().Audio().paused);
    EXPECT_TRUE(blur->ActiveSelf());
    EXPECT_FALSE(freeCamera->enableInputCapture);
    Tap(KeyCode::Escape);
    EXPECT_FALSE(pauseMenu->ActiveSelf());
    EXPECT_EQ(E().TimeScale(), 1.0f);
    EXPECT_FALSE(E().App().Audio().paused);
    EXPECT_FALSE(blur->ActiveSelf());
    EXPECT_TRUE(freeCamera->enableInputCapture);
}

TEST_F(UIConfigurationTest, WithoutPausingTheGameTimeAndAudioRunAndNoBlurShows)
{
    // The menu still opens with this flag off. Only the effects of pausing are dropped, and the
    // blur counts as one of them.
    config->m_pauseGame = false;
    Start();
    Tap(KeyCode::Escape);
    EXPECT_TRUE(pauseMenu->ActiveSelf());
    EXPECT_EQ(E().TimeScale(), 1.0f);
    EXPECT_FALSE(E().App().Audio().paused);
    EXPECT_FALSE(blur->ActiveSelf());
}

TEST_F(UIConfigurationTest, AnUnsetPauseKeyLeavesEscapeToTheGame)
{
    // KeyCode::None means that no key opens the menu. Escape must not act as a fallback, or a game
    // using it for something else would also be paused.
    config->m_showPauseMenu = KeyCode::None;
    Start();
    Tap(KeyCode::Escape);
    EXPECT_FALSE(pauseMenu->ActiveSelf());
    EXPECT_EQ(E().TimeScale(), 1.0f);
}

TEST_F(UIConfigurationTest, AHiddenCursorIsLockedWhilePlayingAndFreeWhilePaused)
{
    config->m_hideMouseCursor = true;
    Start();
    // Held by reference, so the later checks read the cursor's current state after each tap and
    // not a copy from the start.
    const CursorState& cursor = E().GetInput().Cursor();
    EXPECT_FALSE(cursor.visible);
    EXPECT_EQ(cursor.lockState, CursorLockMode::Locked);
    Tap(KeyCode::Escape);
    EXPECT_TRUE(cursor.visible);
    EXPECT_EQ(cursor.lockState, CursorLockMode::None);
    Tap(KeyCode::Escape);
    EXPECT_FALSE(cursor.visible);
}

TEST_F(UIConfigurationTest, PhotoModeKeyCreatesAndRemovesTheTemplateOrLogsItsAbsence)
{
    Start();
    Tap(KeyCode::F11);
    EXPECT_TRUE(config->m_photoModeEnabled);
    // The mode counts as enabled even though there is no template to create. The absence is logged
    // once, and the next tap switches the flag off again as usual.
    EXPECT_EQ(m_log.Count(LogLevel::Error, "The photo mode template is missing on the UI configuration"), 1);
    Tap(KeyCode::F11);
    EXPECT_FALSE(config->m_photoModeEnabled);

    // Assigned while the mode is off, so the next tap goes through the enabling path again, this
    // time with something to create.
    config->m_photoMode = MakeTemplate("Photo Mode", [](Engine& e) { return e.CreateObject("Photo Mode"); });
    // Hidden by hand, so the help text can only be active at the end if closing photo mode showed
    // it.
    helpText->SetActive(false);
    Tap(KeyCode::F11);
    EXPECT_NE(E().FindObject("Photo Mode"), nullptr);
    Tap(KeyCode::F11);
    // One more frame, so the check also holds when the object is removed at the end of the frame
    // that handled the key.
    E().Step();
    EXPECT_EQ(E().FindObject("Photo Mode"), nullptr);
    EXPECT_TRUE(helpText->ActiveSelf()); // closing shows the help text again

    config->m_usePhotoMode = false;
    Tap(KeyCode::F11);
    EXPECT_FALSE(config->m_photoModeEnabled);
}

TEST_F(UIConfigurationTest, AProfileSetsTheFourFlagsAndTheConfigurationKeepsItsKey)
{
    config->m_enablePhotoMode = KeyCode::F9;
    // Only the third flag is true and only m_showReticule is expected to be true, so mixing it up
    // with another flag would fail. The profile has no key, which is why F9 must survive.
    config->m_currentPhotoModeProfile = PhotoModeProfileFlags{false, false, true, false};
    Start();
    EXPECT_FALSE(config->m_loadFromLastSaved);
    EXPECT_FALSE(config->m_resetOnDisable);
    EXPECT_TRUE(config->m_showReticule);
    EXPECT_FALSE(config->m_showRuleOfThirds);
    EXPECT_EQ(config->m_enablePhotoMode, KeyCode::F9);
}

TEST_F(UIConfigurationTest, TextColourAndSizeReachEveryTextAndAnUnchangedSizeDoesNothing)
{
    Start();
    auto* text = helpText->GetComponent<ui::Text>();
    config->UITextColor(Color::Black());
    EXPECT_EQ(text->GetColor(), Color::Black());
    // Set behind the configuration's back as a marker. TextSize(20) equals the size the
    // configuration already holds, so it returns without touching the texts and 33 stays.
    // TextSize(18) is a real change and overwrites it.
    text->SetFontSize(33);
    config->TextSize(20); // the current size: nothing happens
    EXPECT_EQ(text->FontSize(), 33);
    config->TextSize(18);
    EXPECT_EQ(text->FontSize(), 18);
}

TEST_F(UIConfigurationTest, TooltipsComeFromTheTemplateOrAnExistingManagerIsHidden)
{
    config->m_useTooltips = true;
    config->m_tooltipManager = MakeTemplate("Tooltips",
                                            [](Engine& e)
                                            {
                                                SceneObject* o = e.CreateObject("Tooltips");
                                                o->AddComponent<TooltipManager>();
                                                return o;
                                            });
    Start();
    ASSERT_NE(TooltipManager::Instance(), nullptr);
    EXPECT_EQ(TooltipManager::Instance()->Object().Name(), "Tooltips");
    EXPECT_EQ(config->CreateTooltipManager(), TooltipManager::Instance()); // no second copy

    // Turning tooltips off hides the manager's object but keeps it: Instance() is still used
    // afterwards to reach it.
    config->m_useTooltips = false;
    config->ProcessShowTooltips();
    EXPECT_FALSE(TooltipManager::Instance()->Object().ActiveSelf());
}

TEST_F(UIConfigurationTest, ControllerSelectionShowsOneHelpTextAndIgnoresAnAbsentType)
{
    auto* selection = Make("Controllers")->AddComponent<UIControllerSelection>();
    SceneObject* car = Make("Car Help");
    SceneObject* fly = Make("Fly Help");
    selection->m_controllerTypes = {{"Car", EnvironmentControllerType::Car, car},
                                    {"Fly", EnvironmentControllerType::FlyingCamera, fly}};
    // ThirdPerson is not in the list. Both texts stay as they were, instead of all being hidden
    // for want of a match.
    selection->RefreshUI(EnvironmentControllerType::ThirdPerson);
    EXPECT_TRUE(car->ActiveSelf());
    EXPECT_TRUE(fly->ActiveSelf());
    selection->RefreshUI(EnvironmentControllerType::Car);
    EXPECT_TRUE(car->ActiveSelf());
    EXPECT_FALSE(fly->ActiveSelf());
}

TEST_F(UIConfigurationTest, BlurVolumeIsRemovedAtOnceOnTheBuiltInPipelineOnly)
{
    // Start() comes first because it gives the blur object the volume that is to be removed.
    Start();
    UIConfiguration::RemovePostFXVolume(blur, EnvironmentRenderer::Universal);
    EXPECT_NE(blur->GetComponent<PostProcessVolume>(), nullptr);
    // No frame runs between this call and the check, so the volume must be gone immediately and
    // not at the end of the frame.
    UIConfiguration::RemovePostFXVolume(blur, EnvironmentRenderer::BuiltIn);
    EXPECT_EQ(blur->GetComponent<PostProcessVolume>(), nullptr);
}

} // namespace
