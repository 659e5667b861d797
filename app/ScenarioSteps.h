#pragma once

#include "platform/engine/KeyCode.h"
#include "platform/engine/math/Vector2.h"
#include "platform/mobile/AdNetworkSettings.h"

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace app
{

// The vocabulary of the scenario language: one plain struct per kind of step. The parser fills
// them in, the executor acts on them; docs/scenarios.md describes the text form of each.

/// `wait 2.5`, `wait 2.5 seconds`, `wait 30 frames`: lets the game run.
struct WaitStep
{
    double seconds = 0.0; ///< real (simulated) seconds; used when `frames` is 0
    int frames = 0;       ///< whole frames; 0 when the wait is given in seconds
};

/// `press "Play"`: clicks the visible, interactable button with this label.
struct PressButtonStep
{
    std::string label;
};

/// `key Escape`, `key 27`: the key goes down in one frame and up in the next.
struct KeyStep
{
    engine::KeyCode key = engine::KeyCode::None;
};

/// `click left at 640 360`: a mouse button pressed and released, at a position when given.
struct ClickStep
{
    engine::MouseButton button = engine::MouseButton::Left;
    std::optional<engine::Vector2> position; ///< screen pixels, origin bottom-left
};

/// Which driving control a hold or release acts on.
enum class DrivingControl
{
    Throttle,
    Brake,
    SteerLeft,
    SteerRight,
    Steering, ///< release only: back to straight ahead
};

/// `hold throttle`, `release brake`, `hold steering left`, `release steering`: the same handlers the
/// touch controls call.
struct ControlStep
{
    DrivingControl control = DrivingControl::Throttle;
    bool hold = true; ///< false: release
};

/// `drive to goal [within 120]`: the autopilot drives the truck along the road into the goal zone.
/// `drive into "Water" [within 60]`: it drives straight at the named zone until the zone reacts.
struct DriveToGoalStep
{
    double timeoutSeconds = 120.0;
    std::string zone; ///< empty: the goal zone along the road
};

/// `fuel set 0.5`: puts this much fuel into the truck's tank (the object tagged "Vehicle").
struct FuelStep
{
    double amount = 0.0;
};

/// `ads interstitial ready|unavailable|loading`, `ads rewarded ...`: forces the network's readiness.
struct AdReadinessStep
{
    engine::mobile::AdKind kind = engine::mobile::AdKind::Interstitial;
    engine::mobile::AdReadiness readiness = engine::mobile::AdReadiness::AfterLoad;
};

/// `ads rewarded completes|skips`: what the simulated viewer does with rewarded advertisements.
struct AdOutcomeStep
{
    engine::mobile::RewardedOutcome outcome = engine::mobile::RewardedOutcome::Completed;
};

/// `ads close`: closes the advertisement on screen as its close button does.
struct AdCloseStep
{
};

/// A value written to or compared with the stored settings.
using SettingValue = std::variant<int, float, std::string>;

/// `setting set KEY VALUE`, `setting get KEY`, `setting delete KEY`, `setting clear`.
struct SettingStep
{
    enum class Action
    {
        Set,
        Get,
        Delete,
        Clear,
    } action = Action::Get;
    std::string key;
    SettingValue value; ///< Set only
};

/// `expect menu NAME|none`: the menu on top of the stack (by object name), or an empty stack.
struct ExpectMenuStep
{
    std::optional<std::string> name; ///< empty: the stack is empty
};

/// `expect stack A B C` (bottom first), `expect stack none`.
struct ExpectStackStep
{
    std::vector<std::string> names;
};

/// `expect log "TEXT"`, `expect no log "TEXT"`: a log line with exactly this text.
struct ExpectLogStep
{
    std::string text;
    bool present = true;
};

/// `expect setting KEY VALUE`, `expect setting KEY absent`.
struct ExpectSettingStep
{
    std::string key;
    std::optional<SettingValue> value; ///< empty: the key must be absent
};

/// `expect scene NAME`: the active scene's name.
struct ExpectSceneStep
{
    std::string name;
};

/// How a measured number is compared with the expected one.
enum class Comparison
{
    Equal, ///< within 0.001
    Less,
    LessOrEqual,
    Greater,
    GreaterOrEqual,
};

/// `expect timescale 0`.
struct ExpectTimeScaleStep
{
    Comparison comparison = Comparison::Equal;
    double value = 1.0;
};

/// `expect fuel 100`, `expect fuel < 50`: the fuel amount of the truck tagged "Vehicle".
struct ExpectFuelStep
{
    Comparison comparison = Comparison::Equal;
    double value = 0.0;
};

/// `drive road for 60 [crossing 3]`: in the streamed world, the autopilot follows the road for this
/// many seconds; it fails when the truck is over a tile that is not loaded in any frame, or when it
/// crossed fewer tile borders than asked.
/// `drive road back and forth for 60`: drives on to the next place where an edge of the truck's
/// loading box lies on a tile border, then forward and in reverse across it; the same ground check.
struct DriveRoadStep
{
    double seconds = 60.0;
    int minBorders = 0;
    bool backAndForth = false;
};

/// `teleport to road at 0.5`: the truck is put on the streamed world's road this share (0..1) of
/// the way round its loop and held there until the ground under its wheels is loaded.
struct TeleportRoadStep
{
    double fraction = 0.0;
};

/// `expect tile "Terrain_3_5" loaded|cached|unloaded`: the state of a streamed tile's regular scene
/// (by the start of its terrain name).
struct ExpectTileStep
{
    std::string name;
    std::string state; ///< "loaded", "cached" or "unloaded"
};

/// `expect tiles loaded > 3`: the number of streamed tiles whose regular scene is loaded.
struct ExpectTileCountStep
{
    Comparison comparison = Comparison::Equal;
    double value = 0.0;
};

/// `expect ground loaded`: every wheel of the truck touches the ground (or hangs) over a loaded tile.
struct ExpectGroundStep
{
};

/// `expect playing "Music"`, `expect not playing "Engine"`: whether a sound with this clip name is
/// heard (playing, not muted, its group not at the floor, the audio not paused).
struct ExpectPlayingStep
{
    std::string clip;
    bool heard = true;
};

/// `expect text "FuelText" "100"`: the text label on the shown object of this name (or the first
/// one inside it, such as a button's caption) reads exactly this.
struct ExpectTextStep
{
    std::string object;
    std::string text;
};

/// `expect shown "SteeringWheel"`, `expect hidden "SteeringButtons"`: whether an object of this
/// name is shown (active with all its parents).
struct ExpectShownStep
{
    std::string object;
    bool shown = true;
};

/// `call LoadLevel 99`, `call LoadLevel "Nowhere"`, `call CloseMenu`, `call OpenMenu none`: the
/// game's own entry points that no button reaches, with the arguments a button never passes.
struct CallStep
{
    enum class Entry
    {
        LoadLevelIndex,
        LoadLevelName,
        CloseMenu,
        OpenNoMenu,
    } entry = Entry::CloseMenu;
    int index = 0;    ///< LoadLevelIndex
    std::string name; ///< LoadLevelName
};

/// `input key 273 down`, `input key 273 up`, `input mouse left down at 640 360`,
/// `input mouse left up at 640 360`, `input mouse at 640 360`: one raw input event, fed for the
/// next frame without running one (a recorded session's events; `wait N frames` runs the frames).
struct InputEventStep
{
    enum class Kind
    {
        KeyDown,
        KeyUp,
        MouseDown,
        MouseUp,
        MouseMove,
    } kind = Kind::KeyDown;
    engine::KeyCode key = engine::KeyCode::None;
    engine::MouseButton button = engine::MouseButton::Left;
    engine::Vector2 position; ///< mouse events, screen pixels, origin bottom-left
};

/// What one step does.
using StepAction =
    std::variant<WaitStep, PressButtonStep, KeyStep, ClickStep, ControlStep, DriveToGoalStep, AdReadinessStep,
                 AdOutcomeStep, AdCloseStep, SettingStep, ExpectMenuStep, ExpectStackStep, ExpectLogStep,
                 ExpectSettingStep, ExpectSceneStep, ExpectTimeScaleStep, ExpectFuelStep, FuelStep,
                 ExpectPlayingStep, ExpectTextStep, ExpectShownStep, CallStep, DriveRoadStep, ExpectTileStep,
                 ExpectTileCountStep, ExpectGroundStep, InputEventStep, TeleportRoadStep>;

/// One line of a scenario.
struct ScenarioStep
{
    int line = 0;       ///< 1-based line number in the file
    std::string source; ///< the line as written, without its comment
    /// The first line of the comment block that heads this step's part of the scenario (comment
    /// lines that follow a blank line or the start of the file), without its "#"; empty if none.
    std::string chapter;
    StepAction action;
    /// Expectations only: keep checking for up to this many seconds before failing; 0 checks once.
    double withinSeconds = 0.0;

    /// True for the `expect ...` steps.
    bool IsExpectation() const;
};

/// A parsed scenario: its steps in order.
struct Scenario
{
    std::string name; ///< the file it came from, for messages
    std::vector<ScenarioStep> steps;
};

} // namespace app
