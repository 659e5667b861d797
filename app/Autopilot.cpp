#include "app/Autopilot.h"

#include "app/DrivingControls.h"
#include "content/levels/LevelProfile.h"
#include "content/levels/LevelScene.h"
#include "content/levels/StreamedWorld.h"
#include "gameplay/WinScreenTrigger.h"
#include "platform/engine/Engine.h"
#include "platform/vehicle/VehicleController.h"
#include "shell/FuelMenu.h"
#include "shell/LevelCompleteMenu.h"
#include "shell/LevelLoseMenu.h"
#include "shell/MenuManager.h"
#include "shell/PauseMenu.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace app
{
namespace
{
constexpr float kFullLockDegrees = 35.0f;

float FlatDistance(engine::Vector3 a, engine::Vector3 b)
{
    return std::hypot(a.x - b.x, a.z - b.z);
}

/// The index of the route point nearest `at` (the first of equals).
std::size_t NearestPoint(const std::vector<engine::Vector3>& route, engine::Vector3 at)
{
    std::size_t nearest = 0;
    for (std::size_t i = 1; i < route.size(); ++i)
        if (FlatDistance(route[i], at) < FlatDistance(route[nearest], at))
            nearest = i;
    return nearest;
}

template <class T> bool TopMenuIs()
{
    return Quillmar::UI::MenuManager::TopMenuIs<T>();
}

/// Why the drive cannot go on, or empty.
std::string Interruption(engine::Engine& engine, bool failureZoneArrives)
{
    if (engine.App().QuitRequested())
        return "the game quit";
    if (!failureZoneArrives && TopMenuIs<Quillmar::UI::LevelLoseMenu>())
        return "the truck drove into a failure zone";
    if (TopMenuIs<Quillmar::UI::FuelMenu>())
        return "the truck ran out of fuel";
    if (TopMenuIs<Quillmar::UI::PauseMenu>() || engine.TimeScale() == 0.0f)
        return "the game is paused";
    return {};
}

/// The truck `known` refers to, or, when that one is gone, the one tagged "Vehicle" now: the
/// tag search walks every object, too costly to repeat each frame.
engine::vehicle::VehicleController* Truck(engine::Engine& engine,
                                          engine::Ref<engine::vehicle::VehicleController>& known)
{
    if (!known)
        if (engine::SceneObject* tagged = engine.FindWithTag("Vehicle"))
            known = tagged->GetComponentInParent<engine::vehicle::VehicleController>();
    return known.Get();
}
} // namespace

float Autopilot::SteeringTowards(engine::Vector3 position, engine::Vector3 forward, engine::Vector3 target)
{
    const float toX = target.x - position.x;
    const float toZ = target.z - position.z;
    if (std::hypot(toX, toZ) < 1e-3f || std::hypot(forward.x, forward.z) < 1e-3f)
        return 0.0f;
    // Headings measured from +z towards +x (right-handed turns are positive, to the right).
    const float heading = std::atan2(forward.x, forward.z);
    const float bearing = std::atan2(toX, toZ);
    float off = (bearing - heading) * 57.2957795f;
    while (off > 180.0f)
        off -= 360.0f;
    while (off < -180.0f)
        off += 360.0f;
    return std::clamp(off / kFullLockDegrees, -1.0f, 1.0f);
}

std::vector<engine::Vector3> Autopilot::Route(engine::Engine& engine)
{
    const std::string scene = engine.Scenes().ActiveScene().Name();
    for (const content::LevelProfile& level : content::LevelProfile::Missions())
        if (level.sceneName == scene)
        {
            const std::vector<engine::Vector3>& road = content::LevelScene::TerrainOf(level).route;
            if (!road.empty())
                return road;
        }
    if (scene == content::LevelProfile::FreeRoam().sceneName && !content::StreamedWorld::Route().empty())
        return content::StreamedWorld::Route();
    if (const auto* goal = engine.FindComponent<Quillmar::WinScreenTrigger>())
        return {content::StreamedWorld::Unshifted(goal->Object().Node().Position())};
    return {};
}

StepOutcome Autopilot::DriveToGoal(engine::Engine& engine, double timeoutSeconds,
                                   const std::function<bool()>& arrived)
{
    return Drive(engine, Route(engine), timeoutSeconds, arrived, false);
}

StepOutcome Autopilot::DriveInto(engine::Engine& engine, const std::string& zone, double timeoutSeconds)
{
    engine::SceneObject* target = engine.FindObject(zone);
    if (!target)
        return StepOutcome::Fail("there is no object named \"" + zone + "\" to drive into");
    auto reacted = []
    { return TopMenuIs<Quillmar::UI::LevelLoseMenu>() || TopMenuIs<Quillmar::UI::LevelCompleteMenu>(); };
    return Drive(engine, {content::StreamedWorld::Unshifted(target->Node().Position())}, timeoutSeconds, reacted,
                 true);
}

StepOutcome Autopilot::Drive(engine::Engine& engine, const std::vector<engine::Vector3>& route,
                             double timeoutSeconds, const std::function<bool()>& arrived,
                             bool failureZoneArrives)
{
    DrivingControls controls(engine);
    if (!controls.Available())
        return StepOutcome::Fail("the autopilot cannot drive: " + controls.Missing());
    if (route.empty())
        return StepOutcome::Fail("this scene has no goal zone to drive to");

    auto letGo = [&controls]
    {
        controls.Throttle(false);
        controls.Brake(false);
        controls.Steer(0.0f);
    };
    const double end = engine.Time().realTime + timeoutSeconds - 1e-6;
    engine::Ref<engine::vehicle::VehicleController> knownTruck;
    // A truck put down somewhere along the road (a teleport) goes on from there, not from the start.
    std::size_t next = 0;
    if (engine::vehicle::VehicleController* truck = Truck(engine, knownTruck))
        next = NearestPoint(route, content::StreamedWorld::Unshifted(truck->Object().Node().Position()));
    // A road whose last point is its first is a loop: past the end the drive goes round again.
    const bool loop = route.size() > 2 && FlatDistance(route.front(), route.back()) < 1.0f;
    while (!arrived())
    {
        if (const std::string why = Interruption(engine, failureZoneArrives); !why.empty())
        {
            letGo();
            return StepOutcome::Fail(why);
        }
        engine::vehicle::VehicleController* truck = Truck(engine, knownTruck);
        if (!truck)
            return StepOutcome::Fail("the truck is gone");
        // Route points are in unshifted world space, as the streamed world's road is.
        const engine::Vector3 at = content::StreamedWorld::Unshifted(truck->Object().Node().Position());
        if (engine.Time().realTime >= end)
        {
            letGo();
            char text[128];
            std::snprintf(text, sizeof text,
                          "the truck did not reach its target within %g s (%.0f m from it)", timeoutSeconds,
                          FlatDistance(at, route.back()));
            return StepOutcome::Fail(text);
        }
        // Aim at the first road point at least the lookahead away, so the truck turns into bends
        // early instead of weaving around each point.
        for (std::size_t advanced = 0; advanced < route.size() && FlatDistance(route[next], at) < kLookahead;
             ++advanced)
        {
            if (next + 1 < route.size())
                ++next;
            else if (loop)
                next = 1;
            else
                break;
        }
        controls.Steer(SteeringTowards(at, truck->Object().Node().Forward(), route[next]));
        const float speed = truck->SpeedKmh();
        controls.Throttle(speed < kCruiseKmh);
        controls.Brake(speed > kCruiseKmh + 8.0f);
        engine.Step();
    }
    letGo();
    return StepOutcome::Pass();
}

} // namespace app
