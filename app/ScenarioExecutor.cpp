/*
 * Turns scenario steps into calls on the engine and the game and reports whether they held. Run()
 * picks the Do() overload for the step's type; expectations go through Within(), which may repeat
 * them frame after frame, while actions run once. Button, key, click, control and call steps run a
 * frame or two after their change so that the next step sees its effect, whereas raw input events,
 * settings and fuel changes run none. Engine and log are shared by reference, and every loop here
 * that steps frames ends when the game asks to quit.
 */
#include "app/ScenarioExecutor.h"

#include "app/Autopilot.h"
#include "app/StreamingSteps.h"
#include "app/DrivingControls.h"
#include "app/StoredValue.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Quoted.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/mobile/MobileServices.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/PointerRouter.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/FuelModule.h"
#include "shell/LevelLoader.h"
#include "shell/MenuManager.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace app
{
namespace
{
// Absolute slack, not scaled by the value, for the comparisons that include equality.
constexpr double kNumberTolerance = 1e-3;

std::string Quote(std::string_view text)
{
    return engine::Quoted(text);
}

// The stream's default precision keeps six significant digits, so a reason can show a rounded
// figure: 50.00001 prints as 50, and a failed "< 50" then reads "is 50, not < 50".
std::string FormatNumber(double value)
{
    std::ostringstream text;
    text << value;
    return text.str();
}

// Less and Greater are strict while the other three allow the tolerance. Measured 50.0005 against
// 50 therefore passes Equal and LessOrEqual, and Greater as well. A NaN fails every comparison.
bool Compare(double measured, Comparison comparison, double expected)
{
    switch (comparison)
    {
    case Comparison::Equal:
        return std::fabs(measured - expected) <= kNumberTolerance;
    case Comparison::Less:
        return measured < expected;
    case Comparison::LessOrEqual:
        return measured <= expected + kNumberTolerance;
    case Comparison::Greater:
        return measured > expected;
    case Comparison::GreaterOrEqual:
        return measured >= expected - kNumberTolerance;
    }
    return false;
}

// Goes straight in front of the expected number in a failure reason, hence the trailing space:
// "not >= 50", but plain "not 50" for Equal.
std::string_view ComparisonText(Comparison comparison)
{
    switch (comparison)
    {
    case Comparison::Equal:
        return "";
    case Comparison::Less:
        return "< ";
    case Comparison::LessOrEqual:
        return "<= ";
    case Comparison::Greater:
        return "> ";
    case Comparison::GreaterOrEqual:
        return ">= ";
    }
    return "";
}

/// Object names of the stacked menus, bottom first; a destroyed entry reads "<gone>".
std::vector<std::string> StackNames()
{
    // A missing manager gives the same empty list as a stack with no menus; a caller that must
    // tell them apart has to test Instance() itself.
    const auto* manager = Quillmar::UI::MenuManager::Instance();
    return manager ? manager->StackNames() : std::vector<std::string>{};
}

std::string DescribeStack(const std::vector<std::string>& names)
{
    if (names.empty())
        return "empty";
    std::string text;
    // Names are joined by single spaces without quotes, so a stack of Main and Options reads
    // "[Main Options]".
    for (const std::string& name : names)
        text += (text.empty() ? "" : " ") + name;
    return "[" + text + "]";
}

// Walks up the parents, starting with the object itself, so an object counts as inside itself. A
// null ancestor gives false, because the loop ends before null is compared.
bool IsInside(const engine::SceneObject& object, const engine::SceneObject* ancestor)
{
    for (const engine::SceneObject* o = &object; o; o = o->Parent())
        if (o == ancestor)
            return true;
    return false;
}

/// What a player's finger would hit at the button's centre instead of the button (another menu's
/// backdrop, say), or null when the button itself (or nothing that takes pointers) is there.
engine::SceneObject* CoveringObject(engine::Engine& engine, const engine::ui::Button& button)
{
    const engine::Rect rect = engine::ui::Canvas::ScreenRect(button.Object());
    // A button without an area has no centre to test, so it is reported as uncovered and the press
    // may go ahead.
    if (rect.width <= 0.0f || rect.height <= 0.0f)
        return nullptr;
    const engine::Vector2 centre{rect.x + rect.width / 2.0f, rect.y + rect.height / 2.0f};
    engine::SceneObject* hit = engine::ui::PointerRouter::HitTest(engine, centre);
    // A hit on a child of the button, such as its label, still counts as the button; only a hit
    // outside its subtree is a cover.
    return hit && !IsInside(*hit, &button.Object()) ? hit : nullptr;
}
} // namespace

// The log is kept by reference, not copied, so lines added while steps run are visible to later
// checks.
ScenarioExecutor::ScenarioExecutor(engine::Engine& engine, const std::vector<engine::LogCapture::Line>& log,
                                   NoteSink note)
    : m_engine(engine), m_log(log), m_note(std::move(note))
{
}

StepOutcome ScenarioExecutor::Run(const ScenarioStep& step)
{
    // The visit is wrapped in a lambda so that Within() can repeat it. An expectation's Do() may
    // thus run many times for one step and has to leave the game's state alone. The waiting time
    // is not looked at for actions.
    if (step.IsExpectation())
        return Within(step.withinSeconds,
                      [&] { return std::visit([&](const auto& s) { return Do(s); }, step.action); });
    return std::visit([&](const auto& s) { return Do(s); }, step.action);
}

// The first check comes before any frame, so a condition that already holds costs no time. After
// that there is one check per frame, which also catches a state that lasts a single frame. On
// failure the reason is that of the last check, not the first.
StepOutcome ScenarioExecutor::Within(double withinSeconds, const std::function<StepOutcome()>& check)
{
    StepOutcome outcome = check();
    if (outcome.ok || withinSeconds <= 0.0)
        return outcome;
    // The microsecond absorbs rounding in the summed frame times. Waiting 0.5 s from time 0 ends
    // at 0.499999, so five frames of 0.1 s that add up to 0.4999999 are enough and no sixth one
    // runs.
    const double end = m_engine.Time().realTime + withinSeconds - 1e-6;
    while (m_engine.Time().realTime < end && !m_engine.App().QuitRequested())
    {
        m_engine.Step();
        outcome = check();
        if (outcome.ok)
            return outcome;
    }
    outcome.reason += " (after waiting " + FormatNumber(withinSeconds) + " s)";
    return outcome;
}

void ScenarioExecutor::StepFrames(int frames)
{
    // Quitting is tested before each frame, so none runs once the game has asked to quit; a count
    // of zero or less runs none either.
    for (int i = 0; i < frames && !m_engine.App().QuitRequested(); ++i)
        m_engine.Step();
}

void ScenarioExecutor::StepSeconds(double seconds)
{
    // Uses the same rounding allowance as Within(). With zero seconds the end already lies in the
    // past and no frame runs.
    const double end = m_engine.Time().realTime + seconds - 1e-6;
    while (m_engine.Time().realTime < end && !m_engine.App().QuitRequested())
        m_engine.Step();
}

void ScenarioExecutor::Note(std::string_view text) const
{
    // The sink is optional, and calling an empty std::function would throw.
    if (m_note)
        m_note(text);
}

// --- Actions ------------------------------------------------------------------------------------

StepOutcome ScenarioExecutor::Do(const WaitStep& step)
{
    // A positive frame count takes precedence; the seconds are read only without one.
    if (step.frames > 0)
        StepFrames(step.frames);
    else
        StepSeconds(step.seconds);
    return StepOutcome::Pass();
}

StepOutcome ScenarioExecutor::Do(const PressButtonStep& step)
{
    // Only active buttons are found, so buttons of hidden menus never answer.
    std::vector<engine::ui::Button*> labelled;
    // Collects the labels of the other operable buttons, to tell the scenario's writer what could
    // have been pressed instead.
    std::string visible;
    for (engine::ui::Button* button : m_engine.FindComponents<engine::ui::Button>())
    {
        const std::string label = button->Label();
        if (label == step.label)
            labelled.push_back(button);
        else if (button->IsOperable())
            visible += (visible.empty() ? "" : ", ") + Quote(label);
    }
    if (labelled.empty())
        return StepOutcome::Fail("no visible button is labelled " + Quote(step.label) +
                                 (visible.empty() ? "; no button can be pressed now"
                                                  : "; the buttons that can be pressed are " + visible));

    // A full-screen advertisement covers everything but its own close button.
    const auto* services = engine::mobile::MobileServices::Find(m_engine);
    // Stays null unless an advertisement is showing, which turns off the overlay test in the loop
    // below.
    const engine::SceneObject* overlay = services && services->IsAdShowing() ? services->Overlay() : nullptr;
    std::string covered;
    // Several buttons may share a label, so the first one that is operable and uncovered is
    // clicked. With two "Back" buttons, the first under another menu's backdrop, the cover is
    // noted and the loop goes on to the second.
    for (engine::ui::Button* button : labelled)
    {
        if (!button->IsOperable())
            continue;
        if (overlay && !IsInside(button->Object(), overlay))
            return StepOutcome::Fail("the button " + Quote(step.label) +
                                     " is covered by an advertisement (wait for it, or \"ads close\")");
        if (engine::SceneObject* cover = CoveringObject(m_engine, *button))
        {
            covered = "the button " + Quote(step.label) + " is covered by " + Quote(cover->Name());
            // The cover's own name may say little, so its root is added when it is a different
            // object, as in "Backdrop" of "Options".
            if (const engine::SceneObject& top = cover->Root(); &top != cover)
                covered += " of " + Quote(top.Name());
            continue;
        }
        button->Click();
        StepFrames(1);
        return StepOutcome::Pass();
    }
    // Reached when nothing was clicked. A cover is reported in preference to an inoperable button,
    // and with several covered buttons the last one is named; an empty text means that every match
    // was inoperable.
    if (!covered.empty())
        return StepOutcome::Fail(covered);
    return StepOutcome::Fail("the button " + Quote(step.label) + " is visible but not interactable");
}

StepOutcome ScenarioExecutor::Do(const KeyStep& step)
{
    engine::Input& input = m_engine.GetInput();
    // The key stays down for one whole frame and is released in the next, so the game sees both
    // states. Pressing and releasing without a frame between would put both changes into the same
    // frame.
    input.PressKey(step.key);
    StepFrames(1);
    input.ReleaseKey(step.key);
    StepFrames(1);
    return StepOutcome::Pass();
}

StepOutcome ScenarioExecutor::Do(const ClickStep& step)
{
    engine::Input& input = m_engine.GetInput();
    // Moves the pointer before the press so that the press happens at the new place. Without a
    // position the click lands wherever the pointer was left.
    if (step.position)
        input.SetMousePosition(*step.position);
    input.PressMouseButton(step.button);
    StepFrames(1);
    input.ReleaseMouseButton(step.button);
    StepFrames(1);
    return StepOutcome::Pass();
}

StepOutcome ScenarioExecutor::Do(const ControlStep& step)
{
    DrivingControls controls(m_engine);
    // Letting go of a control on a screen hidden under a menu is what the player does too.
    const bool lettingGo = !step.hold && controls.HiddenUnderAMenu();
    // Only a release under a menu is excused from this check. A hold, or a release when the
    // controls are missing for another reason, fails with that reason.
    if (!controls.Available() && !lettingGo)
        return StepOutcome::Fail("the driving controls cannot be used: " + controls.Missing());
    // A hold outlasts this step: the control is set once and nothing here lets go of it, so the
    // scenario needs a later step for that.
    switch (step.control)
    {
    case DrivingControl::Throttle:
        controls.Throttle(step.hold);
        break;
    case DrivingControl::Brake:
        controls.Brake(step.hold);
        break;
    case DrivingControl::SteerLeft:
        // Left and right set one shared steering value, -1 or 1, and the latest step wins.
        // Releasing left while right is held therefore also returns the steering to 0.
        controls.Steer(step.hold ? -1.0f : 0.0f);
        break;
    case DrivingControl::SteerRight:
        controls.Steer(step.hold ? 1.0f : 0.0f);
        break;
    case DrivingControl::Steering:
        // Centres the steering whatever the step's hold flag says.
        controls.Steer(0.0f);
        break;
    }
    StepFrames(1);
    return StepOutcome::Pass();
}

StepOutcome ScenarioExecutor::Do(const DriveToGoalStep& step)
{
    // A named zone is a destination of its own and needs no log line; without a name the drive
    // heads for the goal and is judged by the log.
    if (!step.zone.empty())
        return Autopilot::DriveInto(m_engine, step.zone, step.timeoutSeconds);
    // The goal zone logs its arrival; only the lines logged during the drive count.
    const std::size_t before = m_log.size();
    // The start index is captured by value and the log is reached through this, so each call sees
    // the lines added since. The iterators are made anew on each call because a growing vector may
    // move its elements. The log must not shrink during the drive, or the start would lie past its
    // end.
    auto arrived = [this, before]
    {
        return std::any_of(m_log.begin() + static_cast<std::ptrdiff_t>(before), m_log.end(),
                           [](const engine::LogCapture::Line& line)
                           { return line.text == "Level Complete"; });
    };
    return Autopilot::DriveToGoal(m_engine, step.timeoutSeconds, arrived);
}

StepOutcome ScenarioExecutor::Do(const AdReadinessStep& step)
{
    auto* services = engine::mobile::MobileServices::Get(m_engine);
    if (!services)
        return StepOutcome::Fail("the ad network is not running");
    // Changes the readiness of one kind of advertisement; a kind other than Interstitial goes to
    // the rewarded setting.
    if (step.kind == engine::mobile::AdKind::Interstitial)
        services->Settings().interstitialReadiness = step.readiness;
    else
        services->Settings().rewardedReadiness = step.readiness;
    return StepOutcome::Pass();
}

StepOutcome ScenarioExecutor::Do(const AdOutcomeStep& step)
{
    auto* services = engine::mobile::MobileServices::Get(m_engine);
    if (!services)
        return StepOutcome::Fail("the ad network is not running");
    services->SetRewardedOutcome(step.outcome);
    return StepOutcome::Pass();
}

StepOutcome ScenarioExecutor::Do(const AdCloseStep&)
{
    auto* services = engine::mobile::MobileServices::Find(m_engine);
    // Closing needs an advertisement on screen, so a scenario has to wait for one first.
    if (!services || !services->IsAdShowing())
        return StepOutcome::Fail("no advertisement is on screen");
    services->CloseShownAd();
    StepFrames(1);
    return StepOutcome::Pass();
}

StepOutcome ScenarioExecutor::Do(const SettingStep& step)
{
    engine::StoredSettings& settings = m_engine.Settings();
    switch (step.action)
    {
    case SettingStep::Action::Set:
    {
        // The write is confirmed by reading the key back, since its own result does not say
        // whether the value was taken.
        StoredValue::Write(settings, step.key, step.value);
        // The settings refuse some values (texts that are not UTF-8) with a warning of their own.
        const std::optional<SettingValue> stored = StoredValue::Read(settings, step.key);
        if (!stored || !StoredValue::Same(*stored, step.value))
            return StepOutcome::Fail("the setting " + Quote(step.key) + " was not stored (see the log)");
        break;
    }
    case SettingStep::Action::Get:
        // Reading never fails the step: an absent key is noted as such. Use the setting
        // expectation to require a value.
        if (const auto value = StoredValue::Read(settings, step.key))
            Note("setting " + Quote(step.key) + " = " + StoredValue::Describe(*value));
        else
            Note("setting " + Quote(step.key) + " is absent");
        break;
    case SettingStep::Action::Delete:
        settings.DeleteKey(step.key);
        break;
    case SettingStep::Action::Clear:
        settings.DeleteAll();
        break;
    }
    return StepOutcome::Pass();
}

// --- Expectations -------------------------------------------------------------------------------

StepOutcome ScenarioExecutor::Do(const ExpectMenuStep& step)
{
    const std::vector<std::string> names = StackNames();
    // No name means that no menu may be open, which also holds when there is no menu manager.
    if (!step.name)
        return names.empty() ? StepOutcome::Pass()
                             : StepOutcome::Fail("the menu on top is " + Quote(names.back()));
    // Tested before the empty stack because StackNames() returns an empty list in both cases and
    // the reasons should differ. The empty test in turn guards back().
    if (!Quillmar::UI::MenuManager::Instance())
        return StepOutcome::Fail("there is no menu manager");
    if (names.empty())
        return StepOutcome::Fail("no menu is open");
    if (names.back() != *step.name)
        return StepOutcome::Fail("the menu on top is " + Quote(names.back()));
    return StepOutcome::Pass();
}

StepOutcome ScenarioExecutor::Do(const ExpectStackStep& step)
{
    const std::vector<std::string> names = StackNames();
    // The whole stack must match, bottom first and with the same length; the right menu on top is
    // not enough.
    if (names != step.names)
        return StepOutcome::Fail("the menu stack is " + DescribeStack(names));
    return StepOutcome::Pass();
}

StepOutcome ScenarioExecutor::Do(const ExpectLogStep& step)
{
    // Looks through the whole log since its start for a line equal to the text, not merely
    // containing it. When the line must be absent, a waiting time does not keep watch: Within()
    // accepts the first check that finds it missing.
    bool found = false;
    for (const engine::LogCapture::Line& line : m_log)
        found = found || line.text == step.text;
    if (found == step.present)
        return StepOutcome::Pass();
    return StepOutcome::Fail(step.present ? "no log line reads " + Quote(step.text)
                                          : "a log line reads " + Quote(step.text));
}

StepOutcome ScenarioExecutor::Do(const ExpectSettingStep& step)
{
    const std::optional<SettingValue> stored = StoredValue::Read(m_engine.Settings(), step.key);
    // A step without a value expects the key to be absent, so any stored value fails it.
    if (!step.value)
        return stored ? StepOutcome::Fail("the setting " + Quote(step.key) + " holds " +
                                          StoredValue::Describe(*stored))
                      : StepOutcome::Pass();
    if (!stored)
        return StepOutcome::Fail("the setting " + Quote(step.key) + " is absent");
    if (!StoredValue::Same(*stored, *step.value))
        return StepOutcome::Fail("the setting " + Quote(step.key) + " holds " +
                                 StoredValue::Describe(*stored));
    return StepOutcome::Pass();
}

StepOutcome ScenarioExecutor::Do(const ExpectSceneStep& step)
{
    const engine::SceneHandle active = m_engine.Scenes().ActiveScene();
    // No valid scene is treated as an empty name, which the reason below turns into "no scene is
    // active".
    const std::string name = active.IsValid() ? active.Name() : std::string();
    if (name != step.name)
        return StepOutcome::Fail(name.empty() ? std::string("no scene is active")
                                              : "the active scene is " + Quote(name));
    return StepOutcome::Pass();
}

StepOutcome ScenarioExecutor::Do(const ExpectTimeScaleStep& step)
{
    const double scale = m_engine.TimeScale();
    if (!Compare(scale, step.comparison, step.value))
        return StepOutcome::Fail("the time scale is " + FormatNumber(scale) + ", not " +
                                 std::string(ComparisonText(step.comparison)) + FormatNumber(step.value));
    return StepOutcome::Pass();
}

// Searches from the tagged object upwards first, then down from its root, so the module is also
// found on a sibling branch of the same truck. The reason is written only when null is returned.
engine::vehicle::FuelModule* ScenarioExecutor::TruckFuel(std::string& why) const
{
    engine::SceneObject* truck = m_engine.FindWithTag("Vehicle");
    if (!truck)
    {
        why = "no object is tagged \"Vehicle\"";
        return nullptr;
    }
    auto* fuel = truck->GetComponentInParent<engine::vehicle::FuelModule>();
    if (!fuel)
        fuel = truck->Root().GetComponentInChildren<engine::vehicle::FuelModule>();
    if (!fuel)
        why = "the truck has no fuel module";
    return fuel;
}

StepOutcome ScenarioExecutor::Do(const FuelStep& step)
{
    std::string why;
    engine::vehicle::FuelModule* fuel = TruckFuel(why);
    if (!fuel)
        return StepOutcome::Fail(why);
    // With an argument amount() sets the fuel, without one it reads it. No frame runs, so an
    // expectation right after this sees the amount before the game has used any.
    fuel->amount(static_cast<float>(step.amount));
    return StepOutcome::Pass();
}

StepOutcome ScenarioExecutor::Do(const ExpectFuelStep& step)
{
    std::string why;
    engine::vehicle::FuelModule* fuel = TruckFuel(why);
    if (!fuel)
        return StepOutcome::Fail(why);
    // The amount is widened from single precision: 33.3 comes back as about 33.2999992, which the
    // tolerance in Compare() accepts as equal.
    const double amount = fuel->amount();
    if (!Compare(amount, step.comparison, step.value))
        return StepOutcome::Fail("the fuel amount is " + FormatNumber(amount) + ", not " +
                                 std::string(ComparisonText(step.comparison)) + FormatNumber(step.value));
    return StepOutcome::Pass();
}

StepOutcome ScenarioExecutor::Do(const ExpectPlayingStep& step)
{
    // What the player hears: a source that plays but is muted, at its group's floor or paused
    // counts as silent.
    bool playing = false;
    bool heard = false;
    // Two facts are gathered over all sources of the clip: whether one plays at all and whether
    // one can be heard. A single audible source is enough, so a muted copy beside it changes
    // nothing. The first fact serves only to word the failure.
    for (const engine::AudioSource* source : m_engine.FindComponents<engine::AudioSource>())
    {
        if (source->Clip() != step.clip || !source->IsPlaying())
            continue;
        playing = true;
        heard = heard || source->AudibleVolume() > 0.0f;
    }
    if (heard == step.heard)
        return StepOutcome::Pass();
    if (heard)
        return StepOutcome::Fail(Quote(step.clip) + " is playing");
    // Here sound was expected and none was heard, so the reason separates a silent source from no
    // source.
    return StepOutcome::Fail(playing ? Quote(step.clip) + " plays but is silent (muted or paused)"
                                     : "nothing plays " + Quote(step.clip));
}

StepOutcome ScenarioExecutor::Do(const ExpectTextStep& step)
{
    engine::SceneObject* object = m_engine.FindObject(step.object);
    if (!object)
        return StepOutcome::Fail("no shown object is named " + Quote(step.object));
    // The object's own text takes precedence over one further down, so a panel can be named
    // instead of its label.
    const auto* label = object->GetComponent<engine::ui::Text>();
    if (!label)
        label = object->GetComponentInChildren<engine::ui::Text>();
    if (!label)
        return StepOutcome::Fail("the object " + Quote(step.object) + " shows no text");
    if (label->GetText() != step.text)
        return StepOutcome::Fail("the text of " + Quote(step.object) + " reads " + Quote(label->GetText()));
    return StepOutcome::Pass();
}

StepOutcome ScenarioExecutor::Do(const ExpectShownStep& step)
{
    // Only objects active with all their parents are found, which is what "shown" means.
    const bool shown = m_engine.FindObject(step.object) != nullptr;
    // One comparison serves both directions, shown and hidden; a misspelt name thus passes as
    // hidden.
    if (shown == step.shown)
        return StepOutcome::Pass();
    return StepOutcome::Fail(Quote(step.object) + (shown ? " is shown" : " is not shown"));
}

StepOutcome ScenarioExecutor::Do(const CallStep& step)
{
    using Entry = CallStep::Entry;
    // Calls the shell directly, without a button and so without the checks for covers. Passing
    // means that the call was made, not that a level has finished loading; follow it with an
    // expectation that waits.
    switch (step.entry)
    {
    case Entry::LoadLevelIndex:
        Quillmar::UI::LevelLoader::LoadLevel(step.index);
        break;
    case Entry::LoadLevelName:
        Quillmar::UI::LevelLoader::LoadLevel(step.name);
        break;
    case Entry::CloseMenu:
    case Entry::OpenNoMenu:
    {
        // Both menu entries need the manager, so they share the null test; opening null is how the
        // game is asked for no menu.
        auto* manager = Quillmar::UI::MenuManager::Instance();
        if (!manager)
            return StepOutcome::Fail("there is no menu manager");
        if (step.entry == Entry::CloseMenu)
            manager->CloseMenu();
        else
            manager->OpenMenu(nullptr);
        break;
    }
    }
    StepFrames(1);
    return StepOutcome::Pass();
}

StepOutcome ScenarioExecutor::Do(const InputEventStep& step)
{
    engine::Input& input = m_engine.GetInput();
    using Kind = InputEventStep::Kind;
    // Feeds a single raw event and runs no frame, unlike the key and click steps. Several events
    // can so fall into the same frame, and a later step has to run frames before the game can
    // react.
    switch (step.kind)
    {
    case Kind::KeyDown:
        input.PressKey(step.key);
        break;
    case Kind::KeyUp:
        input.ReleaseKey(step.key);
        break;
    case Kind::MouseDown:
        // The position goes first so that the button changes at the event's own place, not the
        // previous one.
        input.SetMousePosition(step.position);
        input.PressMouseButton(step.button);
        break;
    case Kind::MouseUp:
        input.SetMousePosition(step.position);
        input.ReleaseMouseButton(step.button);
        break;
    case Kind::MouseMove:
        input.SetMousePosition(step.position);
        break;
    }
    return StepOutcome::Pass();
}

} // namespace app

// --- The streamed world --------------------------------------------------------------------------

namespace app
{

StepOutcome ScenarioExecutor::Do(const DriveRoadStep& step)
{
    // The shuttle takes just the duration; the minimum number of borders applies to the one-way
    // drive alone.
    if (step.backAndForth)
        return StreamingSteps::ShuttleAcrossLoadingEdge(m_engine, step.seconds);
    return StreamingSteps::DriveRoad(m_engine, step.seconds, step.minBorders);
}

StepOutcome ScenarioExecutor::Do(const ExpectTileStep& step)
{
    const std::string state = StreamingSteps::TileState(step.name);
    // An empty state stands for an unknown tile and is tested first, so that the mismatch reason
    // always has a state to show.
    if (state.empty())
        return StepOutcome::Fail("there is no streamed tile " + Quote(step.name));
    if (state != step.state)
        return StepOutcome::Fail("the tile " + Quote(step.name) + " is " + state + ", not " + step.state);
    return StepOutcome::Pass();
}

StepOutcome ScenarioExecutor::Do(const ExpectTileCountStep& step)
{
    const int loaded = StreamingSteps::LoadedTiles();
    // A negative count means no streaming, unlike 0 tiles loaded. Without this test -1 would
    // satisfy an expectation such as "< 5".
    if (loaded < 0)
        return StepOutcome::Fail("the world is not streamed");
    if (!Compare(loaded, step.comparison, step.value))
        return StepOutcome::Fail(std::to_string(loaded) + " tiles are loaded, not " +
                                 std::string(ComparisonText(step.comparison)) + FormatNumber(step.value));
    return StepOutcome::Pass();
}

StepOutcome ScenarioExecutor::Do(const ExpectGroundStep&)
{
    // The text is verdict and reason in one: empty means that the ground check held.
    const std::string problem = StreamingSteps::GroundProblem(m_engine);
    return problem.empty() ? StepOutcome::Pass() : StepOutcome::Fail(problem);
}

StepOutcome ScenarioExecutor::Do(const TeleportRoadStep& step)
{
    return StreamingSteps::TeleportToRoad(m_engine, step.fraction);
}

} // namespace app
