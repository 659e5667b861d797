#pragma once

#include "app/ScenarioSteps.h"
#include "platform/engine/Log.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{
class Engine;
namespace vehicle
{
class FuelModule;
}
} // namespace engine

namespace app
{

/// How one step went.
struct StepOutcome
{
    bool ok = true;
    std::string reason; ///< why it failed; empty when it held

    static StepOutcome Pass() { return {}; }
    static StepOutcome Fail(std::string reason) { return {false, std::move(reason)}; }
};

/// Carries out the steps of a scenario on a running engine, one at a time. Actions feed input or
/// call the game the way a player's touch would and then let the frame run that shows their effect;
/// waits step the engine's frames; expectations look at the game's state (and, with "within", keep
/// stepping frames until it holds or the time is up). A game that quits stops every wait.
class ScenarioExecutor
{
public:
    /// Receives the executor's own notes (e.g. a value read with "setting get").
    using NoteSink = std::function<void(std::string_view)>;

    /// `log` is the game's log so far (read by "expect log"); it must outlive the executor.
    ScenarioExecutor(engine::Engine& engine, const std::vector<engine::LogCapture::Line>& log,
                     NoteSink note = {});

    /// Runs one step and says whether it held.
    StepOutcome Run(const ScenarioStep& step);

private:
    StepOutcome Do(const WaitStep& step);
    StepOutcome Do(const PressButtonStep& step);
    StepOutcome Do(const KeyStep& step);
    StepOutcome Do(const ClickStep& step);
    StepOutcome Do(const ControlStep& step);
    StepOutcome Do(const DriveToGoalStep& step);
    StepOutcome Do(const AdReadinessStep& step);
    StepOutcome Do(const AdOutcomeStep& step);
    StepOutcome Do(const AdCloseStep& step);
    StepOutcome Do(const SettingStep& step);
    StepOutcome Do(const ExpectMenuStep& step);
    StepOutcome Do(const ExpectStackStep& step);
    StepOutcome Do(const ExpectLogStep& step);
    StepOutcome Do(const ExpectSettingStep& step);
    StepOutcome Do(const ExpectSceneStep& step);
    StepOutcome Do(const ExpectTimeScaleStep& step);
    StepOutcome Do(const ExpectFuelStep& step);
    StepOutcome Do(const FuelStep& step);
    // The streamed world's steps (StreamingSteps.cpp).
    StepOutcome Do(const DriveRoadStep& step);
    StepOutcome Do(const ExpectTileStep& step);
    StepOutcome Do(const ExpectTileCountStep& step);
    StepOutcome Do(const ExpectGroundStep& step);
    StepOutcome Do(const ExpectPlayingStep& step);
    StepOutcome Do(const ExpectTextStep& step);
    StepOutcome Do(const ExpectShownStep& step);
    StepOutcome Do(const CallStep& step);
    StepOutcome Do(const InputEventStep& step);
    StepOutcome Do(const TeleportRoadStep& step);
    /// The fuel module of the truck tagged "Vehicle", or null with the reason in `why`.
    engine::vehicle::FuelModule* TruckFuel(std::string& why) const;

    /// Checks `check` once, or every frame for `withinSeconds` until it holds.
    StepOutcome Within(double withinSeconds, const std::function<StepOutcome()>& check);
    /// Runs `frames` frames, fewer when the game quits.
    void StepFrames(int frames);
    /// Runs frames until `seconds` of real (simulated) time passed, or the game quits.
    void StepSeconds(double seconds);
    void Note(std::string_view text) const;

    engine::Engine& m_engine;
    const std::vector<engine::LogCapture::Line>& m_log;
    NoteSink m_note;
};

} // namespace app
