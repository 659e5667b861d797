#include "app/StreamingSteps.h"

#include "app/Autopilot.h"
#include "app/DrivingControls.h"
#include "content/levels/StreamedWorld.h"
#include "platform/engine/Engine.h"
#include "platform/engine/physics/RigidBody.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleModel.h"
#include "world/streaming/TerrainLoader.h"
#include "world/streaming/TerrainLoaderManager.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace app
{
namespace
{
/// Metres from the truck's middle to its front and rear axles, for the check before the truck's
/// wheels exist.
constexpr float kAxleOffset = 3.0f;

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

/// The middles of the truck's front and rear axles, from its node alone.
std::vector<engine::Vector3> AxleMiddles(const engine::SceneObject& truck)
{
    const engine::Vector3 at = truck.Node().Position(), forward = truck.Node().Forward();
    return {at + forward * kAxleOffset, at - forward * kAxleOffset};
}

/// Where each of the truck's wheels meets the ground (or, for a wheel in the air, its hub); before
/// the driving model exists, the middles of its front and rear axles.
std::vector<engine::Vector3> WheelGroundPoints(const engine::SceneObject& truck)
{
    std::vector<engine::Vector3> points;
    const auto* controller = truck.GetComponent<engine::vehicle::VehicleController>();
    if (const engine::vehicle::VehicleModel* model = controller ? controller->Model() : nullptr)
    {
        const engine::vehicle::WheeledBody& wheels = model->Wheels();
        for (int i = 0; i < wheels.WheelCount(); ++i)
            points.push_back(wheels.IsWheelInContact(i) ? wheels.WheelContactPoint(i)
                                                        : wheels.WheelPosition(i));
        return points;
    }
    return AxleMiddles(truck);
}

engine::vehicle::VehicleController* FindTruck(engine::Engine& engine)
{
    engine::SceneObject* tagged = engine.FindWithTag("Vehicle");
    return tagged ? tagged->GetComponentInParent<engine::vehicle::VehicleController>() : nullptr;
}

/// The road in the scene's frame: the route is in world units, the scene is shifted by the origin.
engine::Vector3 Shifted(engine::Vector3 world)
{
    Veldra::TerrainLoaderManager* manager = Veldra::TerrainLoaderManager::GetInstanceWithoutCreation();
    return manager ? static_cast<engine::Vector3>(Veldra::Vector3Double(world) - manager->GetOrigin())
                   : world;
}

float FlatDistance(engine::Vector3 a, engine::Vector3 b)
{
    return std::hypot(a.x - b.x, a.z - b.z);
}

std::size_t NearestRoutePoint(const std::vector<engine::Vector3>& route, engine::Vector3 scenePosition)
{
    std::size_t nearest = 0;
    for (std::size_t i = 1; i < route.size(); ++i)
        if (FlatDistance(Shifted(route[i]), scenePosition) <
            FlatDistance(Shifted(route[nearest]), scenePosition))
            nearest = i;
    return nearest;
}

/// Signed metres from the nearest tile border to the regular box's edges, the nearest of the four
/// edges (x and z, low and high side) at a road point in world units.
double EdgeToBorder(engine::Vector3 world, const Veldra::BoundsDouble& box, double tileSize, int& edge)
{
    double best = 1e30;
    const double half[2] = {box.extents().x, box.extents().z};
    const double at[2] = {world.x, world.z};
    for (int i = 0; i < 4; ++i)
    {
        const double position = at[i / 2] + (i % 2 ? half[i / 2] : -half[i / 2]);
        const double offset = position - std::round(position / tileSize) * tileSize;
        if (std::abs(offset) < std::abs(best))
        {
            best = offset;
            edge = i;
        }
    }
    return best;
}

const Veldra::TerrainScene* TileAt(engine::Vector3 position)
{
    Veldra::TerrainLoaderManager* manager = Veldra::TerrainLoaderManager::GetInstanceWithoutCreation();
    return manager
               ? manager->GetTerrainSceneAtPosition(Veldra::Vector3Double(position) + manager->GetOrigin())
                     .get()
               : nullptr;
}
} // namespace

std::string StreamingSteps::TileState(std::string_view name)
{
    for (const auto& tile : Veldra::TerrainLoaderManager::TerrainScenes())
        if (tile->GetTerrainName().starts_with(name))
            return Lower(Veldra::ToString(tile->m_regularLoadState));
    return {};
}

int StreamingSteps::LoadedTiles()
{
    if (!Veldra::TerrainLoaderManager::HasDynamicLoadedTerrains())
        return -1;
    // Records read Loaded until the manager's start-up synchronised them with the real scenes.
    if (!Veldra::TerrainLoaderManager::GetInstanceWithoutCreation()->m_runtimeInitialized)
        return 0;
    const auto& tiles = Veldra::TerrainLoaderManager::TerrainScenes();
    return static_cast<int>(std::count_if(tiles.begin(), tiles.end(),
                                          [](const auto& t)
                                          { return t->m_regularLoadState == Veldra::LoadState::Loaded; }));
}

std::string StreamingSteps::GroundProblem(engine::Engine& engine)
{
    engine::SceneObject* truck = engine.FindWithTag("Vehicle");
    if (!truck)
        return "no object is tagged \"Vehicle\"";
    if (!Veldra::TerrainLoaderManager::HasDynamicLoadedTerrains())
        return "the world is not streamed";
    for (const engine::Vector3& wheel : WheelGroundPoints(*truck))
    {
        const Veldra::TerrainScene* tile = TileAt(wheel);
        if (!tile)
            return "a wheel is off the world";
        if (tile->m_regularLoadState != Veldra::LoadState::Loaded)
            return "a wheel is over " + tile->GetTerrainName() + ", which is " +
                   Lower(Veldra::ToString(tile->m_regularLoadState));
    }
    return {};
}

StepOutcome StreamingSteps::DriveRoad(engine::Engine& engine, double seconds, int minBorders)
{
    const std::vector<engine::Vector3>& route = content::StreamedWorld::Route();
    if (route.empty() || !Veldra::TerrainLoaderManager::HasDynamicLoadedTerrains())
        return StepOutcome::Fail("this scene has no streamed world with a road");
    const double end = engine.Time().realTime + seconds - 1e-6;
    const Veldra::TerrainScene* lastTile = nullptr;
    int borders = 0;
    std::string problem;
    auto done = [&]
    {
        if (engine::SceneObject* truck = engine.FindWithTag("Vehicle"))
        {
            const auto* body = truck->GetComponent<engine::RigidBody>();
            // Until gravity takes hold the truck waits in the air for its tile; that is not driving.
            if (problem.empty() && body && body->UseGravity())
                problem = GroundProblem(engine);
            const Veldra::TerrainScene* tile = TileAt(truck->Node().Position());
            if (lastTile && tile && tile != lastTile)
                ++borders;
            lastTile = tile ? tile : lastTile;
        }
        return !problem.empty() || engine.Time().realTime >= end;
    };
    // The road is a loop: its first point repeats at the end, so the drive never "arrives".
    StepOutcome outcome = Autopilot::DriveToGoal(engine, seconds + 1.0, done);
    if (!outcome.ok)
        return outcome;
    if (!problem.empty())
        return StepOutcome::Fail(problem);
    if (borders < minBorders)
        return StepOutcome::Fail("the truck crossed " + std::to_string(borders) + " tile borders, not " +
                                 std::to_string(minBorders));
    return StepOutcome::Pass();
}

StepOutcome StreamingSteps::TeleportToRoad(engine::Engine& engine, double fraction)
{
    const std::vector<engine::Vector3>& route = content::StreamedWorld::Route();
    engine::vehicle::VehicleController* truck = FindTruck(engine);
    if (route.size() < 2 || !truck || !Veldra::TerrainLoaderManager::HasDynamicLoadedTerrains())
        return StepOutcome::Fail("there is no truck on a streamed road to teleport");
    engine::RigidBody* body = truck->Body();
    if (!body)
        return StepOutcome::Fail("the truck has no rigid body");
    const std::size_t at =
        std::min(route.size() - 2, static_cast<std::size_t>(fraction * double(route.size() - 1)));
    const engine::Vector3 point = route[at], ahead = route[at + 1];
    const engine::Quaternion heading =
        engine::Quaternion::Euler(0.0f, std::atan2(ahead.x - point.x, ahead.z - point.z) * 57.2957795f, 0.0f);
    const double end = engine.Time().realTime + kTeleportWaitSeconds;
    body->SetUseGravity(false);
    do
    {
        // Held still in the air until its tiles arrive, as a body that waits for its terrain is.
        // The place is taken anew each step: the origin may shift under the truck while it waits.
        truck->Object().Node().SetPosition(Shifted(point) + engine::Vector3{0.0f, 1.4f, 0.0f});
        truck->Object().Node().SetRotation(heading);
        body->SetVelocity({});
        body->SetAngularVelocity({});
        engine.Step();
    } while (!GroundProblem(engine).empty() && engine.Time().realTime < end);
    body->SetUseGravity(true);
    if (const std::string problem = GroundProblem(engine); !problem.empty())
        return StepOutcome::Fail("after the teleport " + problem);
    return StepOutcome::Pass();
}

StepOutcome StreamingSteps::ShuttleAcrossLoadingEdge(engine::Engine& engine, double seconds)
{
    const std::vector<engine::Vector3>& route = content::StreamedWorld::Route();
    Veldra::TerrainLoaderManager* manager = Veldra::TerrainLoaderManager::GetInstanceWithoutCreation();
    engine::vehicle::VehicleController* truck = FindTruck(engine);
    const auto* loader = truck ? truck->Object().GetComponent<Veldra::TerrainLoader>() : nullptr;
    if (route.size() < 2 || !manager || !manager->TerrainSceneStorage() || !loader)
        return StepOutcome::Fail("there is no truck with a terrain loader on a streamed road");
    const double tileSize = manager->TerrainSceneStorage()->m_terrainTilesSize;
    const Veldra::BoundsDouble& box = *loader->m_loadingBoundsRegular;

    // The next road point, within one loop, where a box edge lies within 2 m of a tile border.
    const std::size_t from = NearestRoutePoint(route, truck->Object().Node().Position());
    std::size_t edgePoint = route.size();
    int edge = 0;
    for (std::size_t k = 0; k < route.size() && edgePoint == route.size(); ++k)
    {
        const std::size_t i = (from + k) % route.size();
        if (std::abs(EdgeToBorder(route[i], box, tileSize, edge)) < 2.0)
            edgePoint = i;
    }
    if (edgePoint == route.size() || tileSize <= 0.0)
        return StepOutcome::Fail("no edge of the loading box meets a tile border along the road");
    // Stretches of about 30 m either side of it (road points lie about 4 m apart).
    constexpr std::size_t kReach = 8;
    const std::size_t before = (edgePoint + route.size() - kReach) % route.size();
    const std::size_t after = (edgePoint + kReach) % route.size();
    auto near = [&](std::size_t i)
    { return FlatDistance(truck->Object().Node().Position(), Shifted(route[i])) < 6.0f; };
    if (StepOutcome there = Autopilot::DriveToGoal(engine, 600.0, [&] { return near(before); }); !there.ok)
        return there;

    DrivingControls controls(engine);
    if (!controls.Available())
        return StepOutcome::Fail("the truck cannot be driven: " + controls.Missing());
    const double end = engine.Time().realTime + seconds - 1e-6;
    bool forward = true;
    double phaseEnd = engine.Time().realTime + 12.0;
    int crossings = 0;
    double lastOffset = 0.0;
    int lastEdge = -1;
    while (engine.Time().realTime < end)
    {
        const engine::Vector3 at = truck->Object().Node().Position();
        const std::size_t nearest = NearestRoutePoint(route, at);
        int nowEdge = 0;
        const double offset =
            EdgeToBorder(static_cast<engine::Vector3>(Veldra::Vector3Double(at) + manager->GetOrigin()), box,
                         tileSize, nowEdge);
        if (lastEdge == nowEdge && (offset > 0.0) != (lastOffset > 0.0))
            ++crossings;
        lastOffset = offset;
        lastEdge = nowEdge;
        // Forward along the road past the far end, then back in reverse (the brakes held at a
        // standstill) past the near end, and again.
        const bool turn =
            engine.Time().realTime >= phaseEnd || (forward ? nearest == after : nearest == before);
        if (turn)
        {
            forward = !forward;
            phaseEnd = engine.Time().realTime + 12.0;
        }
        const engine::Vector3 target = Shifted(route[(nearest + 3) % route.size()]);
        controls.Steer(forward ? Autopilot::SteeringTowards(at, truck->Object().Node().Forward(), target)
                               : 0.0f);
        controls.Throttle(forward && truck->SpeedKmh() < 20.0f);
        controls.Brake(!forward);
        engine.Step();
        if (const std::string problem = GroundProblem(engine); !problem.empty())
        {
            controls.Throttle(false);
            controls.Brake(false);
            return StepOutcome::Fail(problem);
        }
    }
    controls.Throttle(false);
    controls.Brake(false);
    controls.Steer(0.0f);
    if (crossings < 2)
        return StepOutcome::Fail("the loading box's edge crossed a tile border " + std::to_string(crossings) +
                                 " times, not at least twice");
    return StepOutcome::Pass();
}

} // namespace app
