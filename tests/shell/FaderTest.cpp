/*
 * Drives the fader components and the splash screen through a stepped engine and reads back image
 * alpha, fading state, object lifetime and the active scene. Two clocks matter: alpha fades go on
 * in real time, while the transition's delay and life time and the splash screen's exit delay
 * stand still when the time scale is 0. Timing checks mostly step to one frame before a boundary
 * and then past it. Objects expected to vanish are held in engine::Ref, which tests false once
 * they are gone, where a raw pointer would dangle.
 */
#include "platform/ui/Image.h"
#include "shell/ScreenFader.h"
#include "shell/ShellTest.h"
#include "shell/SplashScreen.h"
#include "shell/TransitionFader.h"

using namespace Quillmar::UI;
using namespace shell_test;

namespace
{
// One step of the engine at 60 frames per second, added or subtracted to land just past or just
// short of a boundary.
constexpr double kFrame = 1.0 / 60.0;

using FaderSetup = std::function<void(TransitionFader&)>;

/// Template of a transition fader that fades one image child, set up by `setup` before it starts.
engine::TemplateRef<TransitionFader> TransitionTemplate(FaderSetup setup = {})
{
    return engine::TemplateRef<TransitionFader>(engine::MakeTemplate(
        "Transition",
        [setup](engine::Engine& e)
        {
            // The builder captures setup by value, so it does not depend on the parameter of
            // TransitionTemplate still being alive when it runs.
            engine::SceneObject* root = e.CreateObject("Transition");
            auto* fader = root->AddComponent<TransitionFader>();
            auto* image = e.CreateObject("Curtain", root)->AddComponent<engine::ui::Image>();
            // The transition tests read the image under the played fader and expect it to fade, so
            // this reference has to lead to that object's own child.
            fader->graphicsToFade.emplace_back(image);
            if (setup)
                setup(*fader);
            return root;
        }));
}

class FaderTest : public ShellTest
{
protected:
    engine::ui::Image* MakeImage(const std::string& name)
    {
        return Make(name)->AddComponent<engine::ui::Image>();
    }
};
} // namespace

TEST_F(FaderTest, LifeTimeIsClampedAtCreation)
{
    // The life time is capped at 10 but never drops below delay + fadeOn + fadeOff, and the lower
    // bound wins when the two conflict. With fades of 2 + 2 and a delay of 0.3, 20 becomes 10, 1
    // becomes 4.3 and 6 stays as it is.
    struct Case
    {
        float lifeTime, fadeOn, fadeOff, delay;
        float expected;
    };
    const Case cases[] = {
        {20.0f, 2.0f, 2.0f, 0.3f, 10.0f},
        {1.0f, 2.0f, 2.0f, 0.3f, 4.3f},
        {6.0f, 2.0f, 2.0f, 0.3f, 6.0f},
        {0.0f, 0.5f, 0.5f, 0.0f, 1.0f},
        // Fades longer than the upper bound: the fader lives as long as its fades need.
        {1.0f, 6.0f, 6.0f, 0.3f, 12.3f},
        {15.0f, 6.0f, 6.0f, 0.3f, 12.3f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE("lifeTime " + std::to_string(c.lifeTime));
        auto tmpl = TransitionTemplate(
            [c](TransitionFader& f)
            {
                f.lifeTime = c.lifeTime;
                f.fadeOnDuration = c.fadeOn;
                f.fadeOffDuration = c.fadeOff;
                f.delay = c.delay;
            });
        // Instantiating is what applies the clamp, so the fields have to be set in the template's
        // builder; setting them on the copy would come too late for this check.
        TransitionFader* copy = E().Instantiate(tmpl);
        ASSERT_NE(copy, nullptr);
        EXPECT_NEAR(copy->lifeTime, c.expected, 1e-5);
    }
}

TEST_F(FaderTest, FadesStartFromTheirOwnEndAlphaAndRunInRealTime)
{
    // The alpha before the call must not matter: FadeOn jumps to clearAlpha and ends at
    // solidAlpha, and FadeOff does the reverse. Starting at 0.7, a fade on still drops to 0.2
    // first and then climbs to 0.9.
    struct Case
    {
        const char* what;
        bool on;
        float startAlpha;
        float jumpTo, endAt;
    };
    const Case cases[] = {
        {"on from above", true, 0.7f, 0.2f, 0.9f},
        {"on from solid", true, 0.9f, 0.2f, 0.9f},
        {"off from below", false, 0.1f, 0.9f, 0.2f},
        {"off from clear", false, 0.2f, 0.9f, 0.2f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        engine::ui::Image* first = MakeImage("first");
        engine::ui::Image* destroyed = MakeImage("destroyed");
        engine::ui::Image* second = MakeImage("second");
        auto* fader = Make("fader")->AddComponent<ScreenFader>();
        fader->solidAlpha = 0.9f;
        fader->clearAlpha = 0.2f;
        fader->fadeOnDuration = 1.0f;
        fader->fadeOffDuration = 1.5f;
        // An empty entry and one whose image is destroyed sit between two live images. Checking
        // second as well as first shows that the fade gets past such gaps instead of stopping at
        // them.
        fader->graphicsToFade = {first, {}, destroyed, second};
        E().Step();
        E().Destroy(&destroyed->Object());
        // Steps once more so that the destroyed image is gone before the fade walks the list.
        E().Step();
        first->SetRenderAlpha(c.startAlpha);
        second->SetRenderAlpha(c.startAlpha);

        E().SetTimeScale(0.0f); // the game is frozen; fades go on
        if (c.on)
            fader->FadeOn();
        else
            fader->FadeOff();
        EXPECT_FLOAT_EQ(first->RenderAlpha(), c.jumpTo);
        EXPECT_FLOAT_EQ(second->RenderAlpha(), c.jumpTo);
        EXPECT_TRUE(first->IsFading());
        const double duration = c.on ? fader->FadeOnDuration() : fader->FadeOffDuration();
        E().StepSeconds(duration / 2);
        // Both directions pass 0.55, the middle of 0.2 and 0.9, at half their duration. One frame
        // of the 1 s fade moves alpha by about 0.012, so the tolerance of 0.02 allows for being
        // one frame off.
        EXPECT_NEAR(first->RenderAlpha(), (c.jumpTo + c.endAt) / 2, 0.02);
        // The extra frame steps past the end, where alpha must equal the target exactly and
        // IsFading must have dropped.
        E().StepSeconds(duration / 2 + kFrame);
        EXPECT_FLOAT_EQ(first->RenderAlpha(), c.endAt);
        EXPECT_FLOAT_EQ(second->RenderAlpha(), c.endAt);
        EXPECT_FALSE(first->IsFading());
        // The same engine serves the next case, whose steps before the fade should run at normal
        // speed again.
        E().SetTimeScale(1.0f);
    }
    EXPECT_TRUE(m_log.Lines().empty());
}

TEST_F(FaderTest, PlayTransitionWithAnEmptyTemplateDoesNothing)
{
    // Counts root objects before and after, so a stray object left by the empty template would
    // show up even without a log line.
    const std::size_t roots = E().Scenes().ActiveScene().RootObjects().size();
    TransitionFader::PlayTransition({});
    E().StepSeconds(1.0);
    EXPECT_EQ(E().Scenes().ActiveScene().RootObjects().size(), roots);
    EXPECT_TRUE(m_log.Lines().empty());
}

TEST_F(FaderTest, TransitionFadesToSolidHoldsFadesBackAndIsRemovedAfterItsLifeTime)
{
    // Defaults: delay 0.3, fades 2 + 2, life time raised to 4.3.
    TransitionFader::PlayTransition(TransitionTemplate(
        [](TransitionFader& f) {
            // An offset given to the template has to be ignored when the transition is played,
            // which the position check below relies on.
            f.Node().SetLocalPosition({5.0f, 1.0f, 2.0f});
        }));
    auto* fader = E().FindComponent<TransitionFader>();
    ASSERT_NE(fader, nullptr);
    // Watches the object through its removal at the end; fader and curtain must not be used once
    // this turns false.
    engine::Ref<engine::SceneObject> object(&fader->Object());
    EXPECT_EQ(fader->Node().Position().x, 0.0f) << "played at the world origin";
    auto* curtain = object->GetComponentInChildren<engine::ui::Image>();
    EXPECT_FLOAT_EQ(curtain->RenderAlpha(), 0.0f);

    // Frame 17 of the 18 that make up the delay. The two frames after it reach frame 19, where the
    // fade on has to be running.
    E().StepSeconds(0.3 - kFrame);
    EXPECT_FLOAT_EQ(curtain->RenderAlpha(), 0.0f) << "still in the delay";
    EXPECT_FALSE(curtain->IsFading());
    E().StepSeconds(2.0 * kFrame);
    EXPECT_TRUE(curtain->IsFading());
    // Frame 137, about 2.28 s in, just before the fade on completes at about 2.3 s. One second
    // later the 2 s fade back is half done, hence 0.5.
    E().StepSeconds(2.0 - 2.0 * kFrame);
    EXPECT_NEAR(curtain->RenderAlpha(), 1.0f, 0.02) << "solid before the fade back";
    E().StepSeconds(1.0);
    EXPECT_NEAR(curtain->RenderAlpha(), 0.5f, 0.02) << "half way back";
    ASSERT_TRUE(object);
    // The steps so far add up to 197 frames, about 3.28 s, so this waits about 1 s more and stops
    // one frame short of 4.3 s. Using the game clock as the transition's age requires that it
    // stood at 0 when the transition was played.
    E().StepSeconds(4.3 - E().Time().gameTime - kFrame);
    EXPECT_TRUE(object);
    E().StepFrames(2);
    EXPECT_FALSE(object);
}

TEST_F(FaderTest, TransitionPlayedBeforeASceneLoadGoesWithTheScene)
{
    AddGameBuildList();
    TransitionFader::PlayTransition(TransitionTemplate());
    engine::Ref<TransitionFader> fader(E().FindComponent<TransitionFader>());
    // The load takes effect during the next step, and the fader goes with the scene it was played
    // in, long before its own life time is over.
    E().Scenes().Load(3);
    E().Step();
    EXPECT_FALSE(fader);
}

namespace
{
// Starts each test in build scene 0 with an empty menu stack and a splash object that has been
// created but not yet stepped.
class SplashScreenTest : public ShellTest
{
protected:
    engine::Ref<engine::SceneObject> splash;
    engine::Ref<engine::ui::Image> logo;

    SplashScreenTest()
    {
        AddGameBuildList();
        StartManager([this](MenuManager& m) { m.mainMenuTemplate = templates.main; });
        // Empties the stack, so that a main menu found on it later must come from the splash
        // screen's exit.
        MainMenu::Close();
        // The splash scene's screen is a template made in the scene, with its fader set up.
        auto tmpl =
            engine::MakeTemplate("Splash",
                                 [](engine::Engine& e)
                                 {
                                     engine::SceneObject* root = e.CreateObject("Splash");
                                     auto* image =
                                         e.CreateObject("Logo", root)->AddComponent<engine::ui::Image>();
                                     auto* fader = root->AddComponent<ScreenFader>();
                                     fader->graphicsToFade.emplace_back(image);
                                     // The screenFader field is not set here; the screen has to
                                     // pick up the fader on its own object, as
                                     // FadesInAtFirstActivation checks.
                                     root->AddComponent<SplashScreen>();
                                     return root;
                                 });
        // The scene is entered before the splash is made, so the splash belongs to scene 0 and
        // goes when that scene is replaced.
        EnterScene(0);
        splash = E().Instantiate(*tmpl);
        logo = splash->GetComponentInChildren<engine::ui::Image>();
    }
    SplashScreen& Screen() { return *splash->GetComponent<SplashScreen>(); }
};
} // namespace

TEST_F(SplashScreenTest, FadesInAtFirstActivation)
{
    EXPECT_EQ(Screen().screenFader.Get(), splash->GetComponent<ScreenFader>());
    EXPECT_FLOAT_EQ(logo->RenderAlpha(), 1.0f) << "creation alone does not fade";
    // The first step starts the fade from clear: alpha falls from 1 to nearly 0, and 2 s later it
    // is solid again.
    E().Step();
    EXPECT_TRUE(logo->IsFading());
    EXPECT_LT(logo->RenderAlpha(), 0.1f);
    E().StepSeconds(2.0);
    EXPECT_FLOAT_EQ(logo->RenderAlpha(), 1.0f);
}

TEST_F(SplashScreenTest, FrozenGameHoldsTheExitDelayButNotTheFades)
{
    E().SetTimeScale(0.0f);
    E().StepSeconds(2.0 + kFrame);
    EXPECT_FLOAT_EQ(logo->RenderAlpha(), 1.0f) << "the fade in counts real time";
    Screen().FadeAndLoad();
    // Three real seconds are well past the 1 s exit delay, yet nothing is loaded because no game
    // time has passed.
    E().StepSeconds(3.0);
    EXPECT_EQ(E().Scenes().ActiveScene().BuildIndex(), 0) << "the delay counts game time";
    EXPECT_TRUE(StackNames().empty());
    E().SetTimeScale(1.0f);
    E().StepSeconds(1.0 + kFrame);
    EXPECT_EQ(E().Scenes().ActiveScene().BuildIndex(), 1);
}

TEST_F(FaderTest, FrozenGameHoldsTheTransition)
{
    TransitionFader::PlayTransition(TransitionTemplate());
    engine::Ref<engine::SceneObject> object(&E().FindComponent<TransitionFader>()->Object());
    auto* curtain = object->GetComponentInChildren<engine::ui::Image>();
    E().SetTimeScale(0.0f);
    // Ten real seconds exceed the whole life time of 4.3 s, so the object can survive only if
    // delay and life time both count game time.
    E().StepSeconds(10.0);
    ASSERT_TRUE(object);
    EXPECT_FALSE(curtain->IsFading()) << "still in the delay";
    EXPECT_FLOAT_EQ(curtain->RenderAlpha(), 0.0f);
    E().SetTimeScale(1.0f);
    E().StepSeconds(4.3 + kFrame);
    EXPECT_FALSE(object);
}

// The parameter tells whether the splash object is kept across scene loads. If it is not, the main
// menu load removes it; if it is, the screen has to remove itself after fading off.
class SplashExitTest : public SplashScreenTest, public ::testing::WithParamInterface<bool>
{
};

TEST_P(SplashExitTest, FadeAndLoadWaitsFadesOffLoadsTheMainMenuAndRemovesItself)
{
    const bool kept = GetParam();
    if (kept)
        E().KeepAcrossLoads(splash.Get());
    E().StepSeconds(2.5); // faded in
    Screen().FadeAndLoad();
    E().StepSeconds(1.0 - kFrame);
    EXPECT_EQ(E().Scenes().ActiveScene().BuildIndex(), 0) << "still waiting for the delay";
    EXPECT_FLOAT_EQ(logo->RenderAlpha(), 1.0f);
    EXPECT_TRUE(StackNames().empty());

    // The frame the delay ends in fades off, opens the main menu and loads its scene.
    E().Step();
    EXPECT_EQ(E().Scenes().ActiveScene().BuildIndex(), 1);
    EXPECT_EQ(StackNames(), Names{"MainMenu"});
    if (!kept)
    {
        EXPECT_FALSE(splash) << "the main menu scene load removed it";
        // Splash and logo went with the scene, so the fade checks below apply only to the kept
        // object.
        return;
    }
    ASSERT_TRUE(splash);
    EXPECT_TRUE(logo->IsFading());
    EXPECT_GT(logo->RenderAlpha(), 0.9f) << "the fade off starts from solid";
    // The fade off takes 2 s. Two frames before that time the object must still exist, and after
    // those two frames it must be gone.
    E().StepSeconds(2.0 - 2.0 * kFrame);
    EXPECT_TRUE(splash);
    E().StepFrames(2);
    EXPECT_FALSE(splash) << "removed at the end of its exit";
    EXPECT_TRUE(m_log.Lines().empty());
}

INSTANTIATE_TEST_SUITE_P(SplashPlacement, SplashExitTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "KeptAcrossLoads" : "InSplashScene"; });
