#include "app/StreamingSteps.h"

#include "app/Autopilot.h"
#include "content/levels/StreamedWorld.h"
#include "platform/engine/Engine.h"
#include "platform/engine/physics/RigidBody.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleModel.h"
#include "world/streaming/TerrainLoaderManager.h"

#include <algorithm>
#include <cctype>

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
            points.push_back(wheels.IsWheelInContact(i) ? wheels.WheelContactPoint(i) : wheels.WheelPosition(i));
        return points;
    }
    const engine::Vector3 at = truck.Node().Position(), forward = truck.Node().Forward();
    for (float side : {kAxleOffset, -kAxleOffset})
        points.push_back(at + forward * side);
    return points;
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

} // namespace app
