#pragma once

#include "app/ScenarioExecutor.h"
#include "platform/engine/math/Vector3.h"

#include <functional>
#include <string>
#include <vector>

namespace engine
{
class Engine;
}

namespace app
{

/// A simple driver for scenarios: follows the level's road (or heads straight for the goal zone
/// where the level has no road) through the driving screen's controls, holding a steady speed,
/// until the goal is reached or the time is up.
class Autopilot
{
public:
    /// Speed the autopilot holds, km/h.
    static constexpr float kCruiseKmh = 25.0f;
    /// Distance ahead on the road the autopilot aims at, metres.
    static constexpr float kLookahead = 12.0f;

    /// Steering -1..1 that turns a truck at `position` heading along `forward` towards `target`,
    /// in the horizontal plane: full lock from 35 degrees off.
    static float SteeringTowards(engine::Vector3 position, engine::Vector3 forward, engine::Vector3 target);

    /// Drives until `arrived` holds, stepping frames; fails after `timeoutSeconds` of real
    /// (simulated) time, or when a failure zone, the fuel menu or the pause stops the drive.
    static StepOutcome DriveToGoal(engine::Engine& engine, double timeoutSeconds,
                                   const std::function<bool()>& arrived);

    /// Drives straight at the scene object named `zone` until a zone reacts (the level lose or
    /// level complete menu opens); fails after `timeoutSeconds`, on the fuel menu or the pause.
    static StepOutcome DriveInto(engine::Engine& engine, const std::string& zone, double timeoutSeconds);

private:
    /// Ground points from the truck's start to the goal.
    static std::vector<engine::Vector3> Route(engine::Engine& engine);
    /// Follows `route` at cruising speed until `arrived` holds. A failure zone ends the drive
    /// with a failure unless `failureZoneArrives`.
    static StepOutcome Drive(engine::Engine& engine, const std::vector<engine::Vector3>& route,
                             double timeoutSeconds, const std::function<bool()>& arrived,
                             bool failureZoneArrives);
};

} // namespace app
