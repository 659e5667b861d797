/*
 * Checks the scenario executor one text line at a time against a running engine with an almost
 * empty scene. The fixture's Run parses a line into a step and hands it to the executor, which
 * steps the engine itself where a line needs time or input. An outcome carries ok and a reason,
 * which is empty on success, and many tests compare the exact reason. Notes from the executor
 * arrive through a callback, while its log checks read the fixture's log lines.
 */
#include "app/ScenarioExecutor.h"

#include "app/ScenarioParser.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/mobile/MobileServices.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/FuelModule.h"
#include "shell/MainMenu.h"
#include "shell/MenuManager.h"
#include "shell/SettingsMenu.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace app
{
namespace
{

/// Counts the key and mouse presses it sees, as a game component would.
class InputRecorder : public engine::Component
{
public:
    int escapes = 0;
    int leftClicks = 0;
    engine::Vector2 clickedAt;

protected:
    void OnFrame() override
    {
        const engine::Input& input = GetEngine().GetInput();
        if (input.GetKeyDown(engine::KeyCode::Escape))
            ++escapes;
        if (input.GetMouseButtonDown(engine::MouseButton::Left))
        {
            ++leftClicks;
            clickedAt = input.MousePosition();
        }
    }
};

class ScenarioExecutorTest : public testing_support::EngineTest
{
protected:
    ScenarioExecutorTest()
    {
        E().Scenes().AddToBuildList("Tiny", {});
        E().Scenes().Load(0);
        E().Step();
    }

    /// Runs one scenario line; fails the test when the line does not parse.
    StepOutcome Run(const std::string& line)
    {
        ScenarioStep step;
        bool isStep = false;
        const std::string reason = ScenarioParser::ParseLine(line, 1, step, isStep);
        EXPECT_TRUE(reason.empty() && isStep) << line << ": " << reason;
        return executor.Run(step);
    }

    /// A button labelled `label` on a canvas; returns a counter of its clicks.
    std::shared_ptr<int> AddButton(const std::string& label, engine::SceneObject* parent = nullptr)
    {
        if (!parent)
            parent = CanvasObject();
        engine::SceneObject* object = Make(label + " Button", parent);
        auto* button = object->AddComponent<engine::ui::Button>();
        auto* text = Make("Label", object)->AddComponent<engine::ui::Text>();
        text->SetText(label);
        // The label lies on its button, so it must not take the pointer hit meant for the button.
        text->SetRaycastTarget(false);
        // The click listener shares ownership of the counter, so the count stays valid for
        // whichever of the test and the button lasts longer.
        auto clicks = std::make_shared<int>(0);
        button->onClick.AddListener([clicks] { ++*clicks; });
        return clicks;
    }

    // Creates the canvas on first use and returns the same one afterwards, so buttons added
    // without a parent share one screen. The fixture keeps a plain pointer and does not delete the
    // object.
    engine::SceneObject* CanvasObject()
    {
        if (!m_canvas)
        {
            m_canvas = Make("Canvas");
            m_canvas->AddComponent<engine::ui::Canvas>();
        }
        return m_canvas;
    }

    // Must be declared before the executor, whose callback writes to it: members are built in
    // order and destroyed in reverse.
    std::vector<std::string> notes;
    ScenarioExecutor executor{E(), m_log.Lines(), [this](std::string_view n) { notes.emplace_back(n); }};

private:
    engine::SceneObject* m_canvas = nullptr;
};

TEST_F(ScenarioExecutorTest, WaitsInSecondsOrFrames)
{
    const double start = E().Time().realTime;
    EXPECT_TRUE(Run("wait 1.5").ok);
    EXPECT_NEAR(E().Time().realTime - start, 1.5, 1e-6);
    const auto frames = E().Time().frameCount;
    EXPECT_TRUE(Run("wait 30 frames").ok);
    EXPECT_EQ(E().Time().frameCount - frames, 30u);
    E().SetTimeScale(0.0f);
    EXPECT_TRUE(Run("wait 1").ok);
    // The total is 1.5 s, then 30 frames of 1/60 s, then 1 s, which makes 3.0 s.
    EXPECT_NEAR(E().Time().realTime - start, 3.0, 1e-6)
        << "a wait counts real time, also when the game is frozen";
}

TEST_F(ScenarioExecutorTest, PressClicksOnlyAVisibleInteractableButton)
{
    const auto play = AddButton("Play");
    engine::SceneObject* hidden = Make("Hidden Menu", CanvasObject());
    const auto quit = AddButton("Quit", hidden);
    hidden->SetActive(false);
    AddButton("Locked");
    E().FindObject("Locked Button")->GetComponent<engine::ui::Button>()->SetInteractable(false);

    EXPECT_TRUE(Run("press Play").ok);
    EXPECT_EQ(*play, 1);

    // The reason lists just the buttons that could be pressed now: Quit sits under an inactive
    // parent and Locked is not interactable, which leaves Play.
    const StepOutcome hiddenPress = Run("press Quit");
    EXPECT_FALSE(hiddenPress.ok);
    EXPECT_EQ(hiddenPress.reason,
              "no visible button is labelled \"Quit\"; the buttons that can be pressed are \"Play\"");
    EXPECT_EQ(*quit, 0);

    const StepOutcome locked = Run("press Locked");
    EXPECT_EQ(locked.reason, "the button \"Locked\" is visible but not interactable");

    // Another screen drawn on top takes the finger.
    engine::SceneObject* cover = Make("Cover");
    // Sort order 10 puts this canvas above the first one. The reason names the object that was hit
    // and the canvas it belongs to, and Play keeps its single click.
    cover->AddComponent<engine::ui::Canvas>()->SetSortOrder(10);
    Make("Backdrop", cover)->AddComponent<engine::ui::Image>();
    EXPECT_EQ(Run("press Play").reason, "the button \"Play\" is covered by \"Backdrop\" of \"Cover\"");
    EXPECT_EQ(*play, 1);
}

TEST_F(ScenarioExecutorTest, AnAdvertisementCoversTheButtonsUntilItCloses)
{
    const auto play = AddButton("Play");
    EXPECT_EQ(Run("ads close").reason, "no advertisement is on screen");

    auto* services = engine::mobile::MobileServices::Get();
    services->Initialize();
    EXPECT_TRUE(Run("ads interstitial ready").ok);
    EXPECT_EQ(services->Settings().interstitialReadiness, engine::mobile::AdReadiness::Ready);
    services->ShowInterstitial();
    ASSERT_TRUE(services->IsAdShowing());

    EXPECT_EQ(Run("press Play").reason,
              "the button \"Play\" is covered by an advertisement (wait for it, or \"ads close\")");
    EXPECT_TRUE(Run("ads close").ok);
    EXPECT_FALSE(services->IsAdShowing());
    EXPECT_TRUE(Run("press Play").ok);
    EXPECT_EQ(*play, 1);

    EXPECT_TRUE(Run("ads rewarded unavailable").ok);
    EXPECT_TRUE(Run("ads rewarded skips").ok);
    EXPECT_EQ(services->Settings().rewardedReadiness, engine::mobile::AdReadiness::NotReady);
    EXPECT_EQ(services->Settings().rewardedOutcome, engine::mobile::RewardedOutcome::Skipped);
}

TEST_F(ScenarioExecutorTest, KeysAndClicksReachTheGameAsInput)
{
    // The test steps no frame itself: each line must run the engine far enough for the recorder's
    // frame callback to see the press, and see it just once.
    auto* recorder = Make("Recorder")->AddComponent<InputRecorder>();
    EXPECT_TRUE(Run("key Escape").ok);
    EXPECT_TRUE(Run("click left at 100 200").ok);
    EXPECT_EQ(recorder->escapes, 1);
    EXPECT_EQ(recorder->leftClicks, 1);
    EXPECT_EQ(recorder->clickedAt, engine::Vector2(100.0f, 200.0f));
}

TEST_F(ScenarioExecutorTest, SetsReadsDeletesAndExpectsStoredSettings)
{
    EXPECT_TRUE(Run("setting set levelAt 3").ok);
    EXPECT_TRUE(Run("setting set ratio 0.5").ok);
    EXPECT_TRUE(Run("setting set name \"Ridge\"").ok);
    EXPECT_EQ(E().Settings().GetInt("levelAt"), 3);
    EXPECT_TRUE(Run("setting get levelAt").ok);
    EXPECT_TRUE(Run("setting get missing").ok);
    // Three sets leave no note and two gets leave one each. Reading a missing setting succeeds and
    // says that it is absent.
    EXPECT_EQ(notes, (std::vector<std::string>{"setting \"levelAt\" = 3", "setting \"missing\" is absent"}));

    // Numbers compare by value, so 3 and 3.0 both match a stored 3, while the quoted "3" is text
    // and does not. A missing setting matches absent but not 0.
    const struct
    {
        const char* line;
        const char* failure; // empty: holds
    } cases[] = {
        {"expect setting levelAt 3", ""},
        {"expect setting levelAt 3.0", ""},
        {"expect setting levelAt 4", "the setting \"levelAt\" holds 3"},
        {"expect setting levelAt \"3\"", "the setting \"levelAt\" holds 3"},
        {"expect setting ratio 0.5", ""},
        {"expect setting name \"Ridge\"", ""},
        {"expect setting name 1", "the setting \"name\" holds \"Ridge\""},
        {"expect setting missing absent", ""},
        {"expect setting missing 0", "the setting \"missing\" is absent"},
        {"expect setting levelAt absent", "the setting \"levelAt\" holds 3"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Run(c.line).reason, c.failure) << c.line;

    // The byte 0xff cannot occur in UTF-8 text, so it makes a value that the store refuses. The
    // step has to report that as a failure.
    EXPECT_EQ(Run("setting set name \"\xff\"").reason, "the setting \"name\" was not stored (see the log)");
    EXPECT_EQ(E().Settings().GetString("name"), "Ridge") << "a refused value loses nothing";

    EXPECT_TRUE(Run("setting delete levelAt").ok);
    EXPECT_FALSE(E().Settings().HasKey("levelAt"));
    EXPECT_TRUE(Run("setting clear").ok);
    EXPECT_FALSE(E().Settings().HasKey("name"));
}

TEST_F(ScenarioExecutorTest, ExpectsTheMenuOnTopAndTheWholeStack)
{
    EXPECT_TRUE(Run("expect menu none").ok);
    EXPECT_EQ(Run("expect menu MainMenu").reason, "there is no menu manager");

    // Builds a template whose object carries one menu component. The tag argument is a null
    // pointer used for its type alone: it picks T and is never read.
    auto menu = [](const char* name, auto* tag)
    {
        using T = std::remove_pointer_t<decltype(tag)>;
        return engine::TemplateRef<T>(engine::MakeTemplate(name,
                                                           [name](engine::Engine& e)
                                                           {
                                                               engine::SceneObject* o = e.CreateObject(name);
                                                               o->AddComponent<T>();
                                                               return o;
                                                           }));
    };
    auto managerTemplate =
        engine::MakeTemplate("MenuManager",
                             [&](engine::Engine& e)
                             {
                                 engine::SceneObject* o = e.CreateObject("MenuManager");
                                 auto* manager = o->AddComponent<Quillmar::UI::MenuManager>();
                                 manager->mainMenuTemplate =
                                     menu("MainMenu", static_cast<Quillmar::UI::MainMenu*>(nullptr));
                                 manager->settingsMenuTemplate =
                                     menu("SettingsMenu", static_cast<Quillmar::UI::SettingsMenu*>(nullptr));
                                 return o;
                             });
    E().Instantiate(*managerTemplate);

    // No menu is opened by hand before this check: the manager has to bring up the main menu from
    // its template.
    EXPECT_TRUE(Run("expect menu MainMenu").ok);
    Quillmar::UI::SettingsMenu::Open();
    // The stack reads from bottom to top and must match in full: MainMenu alone fails while
    // SettingsMenu lies above it.
    EXPECT_TRUE(Run("expect stack MainMenu SettingsMenu").ok);
    EXPECT_EQ(Run("expect menu MainMenu").reason, "the menu on top is \"SettingsMenu\"");
    EXPECT_EQ(Run("expect stack MainMenu").reason, "the menu stack is [MainMenu SettingsMenu]");
    EXPECT_EQ(Run("expect stack none").reason, "the menu stack is [MainMenu SettingsMenu]");
    EXPECT_EQ(Run("expect menu none").reason, "the menu on top is \"SettingsMenu\"");
}

TEST_F(ScenarioExecutorTest, WithinKeepsCheckingUntilTheExpectationHolds)
{
    auto* pinger = Make("Pinger")->AddComponent<InputRecorder>();
    // The recorder serves just as a component that can own a timer. The timer logs ping half a
    // second later, after the first two checks below, which do not wait.
    pinger->StartTimer("ping", 0.5f, [] { engine::Log::Info("ping"); });
    const double start = E().Time().realTime;

    EXPECT_EQ(Run("expect log ping").reason, "no log line reads \"ping\"");
    EXPECT_TRUE(Run("expect no log ping").ok);
    // Allowed one second, the step ends at about 0.5 s. The tolerance of 0.02 s is a little more
    // than one frame of 1/60 s.
    EXPECT_TRUE(Run("expect log ping within 1").ok);
    EXPECT_NEAR(E().Time().realTime - start, 0.5, 0.02) << "stops stepping as soon as it holds";
    EXPECT_EQ(Run("expect no log ping").reason, "a log line reads \"ping\"");
    EXPECT_EQ(Run("expect log pong within 0.25").reason, "no log line reads \"pong\" (after waiting 0.25 s)");
}

TEST_F(ScenarioExecutorTest, ExpectsSceneTimeScaleAndFuel)
{
    E().SetTimeScale(0.0f);
    EXPECT_EQ(Run("expect fuel 100").reason, "no object is tagged \"Vehicle\"");
    engine::SceneObject* truck = Make("Truck");
    // The tag sits on the child and the fuel module goes on its parent, so the step has to search
    // upwards from the tagged object. A missing tag and a missing module each give a reason of
    // their own.
    engine::SceneObject* body = Make("Body", truck);
    body->SetTag("Vehicle");
    EXPECT_EQ(Run("expect fuel 100").reason, "the truck has no fuel module");
    truck->AddComponent<engine::vehicle::FuelModule>()->amount(42.5f);

    // A bare number asks for equality and an operator for a comparison, which the reason repeats:
    // 42.5 against >= 43 fails with "not >= 43", while <= 42.5 holds at the limit.
    const struct
    {
        const char* line;
        const char* failure;
    } cases[] = {
        {"expect scene Tiny", ""},
        {"expect scene Main_Menu", "the active scene is \"Tiny\""},
        {"expect timescale 0", ""},
        {"expect timescale 1", "the time scale is 0, not 1"},
        {"expect timescale < 0.5", ""},
        {"expect fuel 42.5", ""},
        {"expect fuel > 50", "the fuel amount is 42.5, not > 50"},
        {"expect fuel <= 42.5", ""},
        {"expect fuel >= 43", "the fuel amount is 42.5, not >= 43"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Run(c.line).reason, c.failure) << c.line;
}

TEST_F(ScenarioExecutorTest, ExpectsWhatIsHeard)
{
    auto* horn = Make("Horn")->AddComponent<engine::AudioSource>();
    horn->SetClip("Horn");
    const struct
    {
        const char* what;
        bool play;
        bool mute;
        bool paused;
        const char* playingFailure;
        const char* notPlayingFailure;
    } cases[] = {
        {"stopped", false, false, false, "nothing plays \"Horn\"", ""},
        {"playing", true, false, false, "", "\"Horn\" is playing"},
        {"muted", true, true, false, "\"Horn\" plays but is silent (muted or paused)", ""},
        {"audio paused", true, false, true, "\"Horn\" plays but is silent (muted or paused)", ""},
    };
    // One source goes through the cases in turn, so each case sets play, mute and pause again to
    // clear what the one before left.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        if (c.play)
            horn->Play();
        else
            horn->Stop();
        horn->SetMute(c.mute);
        E().App().Audio().paused = c.paused;
        // A source that plays while muted or paused counts as not heard. The first line then fails
        // with a reason that tells it from a stopped source, and the second one holds.
        EXPECT_EQ(Run("expect playing Horn").reason, c.playingFailure);
        EXPECT_EQ(Run("expect not playing Horn").reason, c.notPlayingFailure);
    }
    EXPECT_EQ(Run("expect playing Siren").reason, "nothing plays \"Siren\"");
}

// The fixture's scene has no vehicle and no driving screen. Each line must fail with a reason, and
// so must a release, although nothing is being held.
TEST_F(ScenarioExecutorTest, DrivingStepsNeedADrivingScreen)
{
    EXPECT_EQ(Run("hold throttle").reason,
              "the driving controls cannot be used: no driving screen is active");
    EXPECT_EQ(Run("release steering").reason,
              "the driving controls cannot be used: no driving screen is active");
    EXPECT_EQ(Run("drive to goal").reason, "the autopilot cannot drive: no driving screen is active");
}

} // namespace
} // namespace app
