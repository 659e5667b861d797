#pragma once

// A truck moved kinematically round a loop of the streamed world, with the floating origin on (a
// low threshold: many shifts) or off (a threshold nothing reaches), so the two runs can be
// compared: the same tile loads, the same unshifted positions.

#include "platform/engine/Engine.h"
#include "platform/engine/SceneNode.h"
#include "platform/engine/SceneObject.h"
#include "support/EngineTest.h"
#include "world/streaming/TerrainLoader.h"
#include "world/streaming/TerrainLoaderManager.h"
#include "world/streaming/origin/FloatingPointFix.h"
#include "world/streaming/origin/FloatingPointFixMember.h"

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace origin_test
{

struct DriveRecord
{
    std::vector<std::string> tileEvents;
    /// Per frame: the truck's unshifted position, then each enrolled crate's.
    std::vector<std::vector<Veldra::Vector3Double>> positions;
    int shifts = 0;
};

struct DrivePlan
{
    double centreX = 256.0, centreZ = 256.0; ///< of the loop, unshifted
    double radius = 180.0;
    double metres = 2000.0;   ///< driven in all
    double speed = 30.0;      ///< metres a second
    float threshold = 60.0f;  ///< of the floating origin
    double tileSize = 64.0;
};

/// Drives `plan` over the world in `world` and records what the comparison needs.
inline DriveRecord DriveKinematically(const std::filesystem::path& world, const DrivePlan& plan)
{
    testing_support::TempFolder folder;
    engine::EngineOptions options;
    options.settingsFile = folder.Path() / "settings.json";
    options.seed = 5;
    engine::Engine engine(std::move(options));

    std::string error;
    auto storage = Veldra::TerrainSceneStorage::Load(world / "world.json", error);
    auto* manager = engine.CreateObject("Terrain Loader Manager")->AddComponent<Veldra::TerrainLoaderManager>();
    manager->m_terrainSceneStorage = storage;
    // The truck's loader is the one requester, as in free roam.
    manager->m_sceneViewOriginLoadingBounds->extents({0, 0, 0});
    manager->m_sceneViewImpostorLoadingBounds->extents({0, 0, 0});
    manager->m_cacheMemoryThreshold = 1;
    manager->RecordTileEvents(true);

    engine::SceneObject* truck = engine.CreateObject("Truck");
    auto* fix = truck->AddComponent<Veldra::FloatingPointFix>();
    fix->threshold = plan.threshold;
    auto* loader = truck->AddComponent<Veldra::TerrainLoader>();
    loader->m_loadingBoundsRegular->size({2.5 * plan.tileSize, 200, 2.5 * plan.tileSize});
    loader->m_loadingBoundsImpostor->size({7.5 * plan.tileSize, 200, 7.5 * plan.tileSize});
    loader->m_loadMode = Veldra::LoadMode::RuntimeAlways;

    std::vector<engine::SceneObject*> crates;
    for (const engine::Vector3 at : {engine::Vector3{100, 10, 100}, engine::Vector3{300, 20, 250}, engine::Vector3{450, 5, 60}})
    {
        engine::SceneObject* crate = engine.CreateObject("Crate");
        crate->Node().SetPosition(at);
        crate->AddComponent<Veldra::FloatingPointFixMember>();
        crates.push_back(crate);
    }

    DriveRecord record;
    const double step = plan.speed / 60.0;
    const int frames = static_cast<int>(plan.metres / step);
    Veldra::Vector3Double lastOrigin = manager->GetOrigin();
    for (int f = 0; f < frames; ++f)
    {
        const double angle = f * step / plan.radius;
        const Veldra::Vector3Double unshifted{plan.centreX + plan.radius * std::cos(angle), 12.0,
                                              plan.centreZ + plan.radius * std::sin(angle)};
        truck->Node().SetPosition(static_cast<engine::Vector3>(unshifted - manager->GetOrigin()));
        engine.Step();
        const Veldra::Vector3Double origin = manager->GetOrigin();
        record.shifts += origin.x != lastOrigin.x || origin.z != lastOrigin.z;
        lastOrigin = origin;
        std::vector<Veldra::Vector3Double> now{Veldra::Vector3Double(truck->Node().Position()) + origin};
        for (engine::SceneObject* crate : crates)
            now.push_back(Veldra::Vector3Double(crate->Node().Position()) + origin);
        record.positions.push_back(std::move(now));
    }
    record.tileEvents = manager->TileEvents();
    return record;
}

/// The largest distance between the same thing in the two runs, metres.
inline double LargestGap(const DriveRecord& a, const DriveRecord& b)
{
    double gap = 0.0;
    for (std::size_t f = 0; f < a.positions.size() && f < b.positions.size(); ++f)
        for (std::size_t i = 0; i < a.positions[f].size(); ++i)
        {
            const Veldra::Vector3Double d = a.positions[f][i] - b.positions[f][i];
            gap = std::max(gap, std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z));
        }
    return gap;
}

} // namespace origin_test
