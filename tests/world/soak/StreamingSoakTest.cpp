// An hour of simulated free-roam driving with streaming on, for the sanitizer builds (`make soak`,
// `make tsan`). Not part of `make test`.
#include "support/EngineTest.h"
#include "tools/WorldGenerator.h"
#include "world/streaming/TerrainLoader.h"
#include "world/streaming/TerrainLoaderManager.h"

#include <cmath>
#include <map>
#include <set>

using namespace Veldra;

namespace
{
constexpr int kTiles = 8;
constexpr double kTileSize = 64.0;
constexpr double kWorld = kTiles * kTileSize;
constexpr double kSpeed = 25.0 / 60.0; // metres a frame: 90 km/h
constexpr int kGraceFrames = 180;      // after a teleport the ground may take 3 s to arrive

struct DriveReport
{
    std::vector<std::string> events;
    int overUnloadedGround = 0;
    int doubleLoads = 0;
    int throttleBreaches = 0;
    std::size_t scenesAfter = 0;
    std::size_t scenesBefore = 0;
};

/// Drives a loader round the world for `frames` frames: a wandering loop with a teleport to the
/// opposite corner every `teleportEvery` frames, and stretches back and forth across a box edge.
DriveReport Drive(const std::filesystem::path& world, std::uint64_t seed, int frames, int teleportEvery)
{
    testing_support::TempFolder folder;
    engine::EngineOptions options;
    options.settingsFile = folder.Path() / "settings.json";
    options.seed = seed;
    engine::Engine engine(std::move(options));
    DriveReport report;
    report.scenesBefore = engine.Scenes().LoadedScenes().size();

    std::string error;
    auto storage = TerrainSceneStorage::Load(world / "world.json", error);
    auto* manager = engine.CreateObject("Terrain Loader Manager")->AddComponent<TerrainLoaderManager>();
    manager->m_terrainSceneStorage = storage;
    manager->m_cacheMemoryThreshold = 1; // caching would hide unloads; every unneeded scene goes
    manager->RecordTileEvents(true);
    engine::SceneObject* truck = engine.CreateObject("Truck");
    auto* loader = truck->AddComponent<TerrainLoader>();
    loader->m_loadingBoundsRegular->size({2.5 * kTileSize, 200, 2.5 * kTileSize});
    loader->m_loadingBoundsImpostor->size({7.5 * kTileSize, 200, 7.5 * kTileSize});
    loader->m_loadMode = LoadMode::RuntimeAlways;

    double x = kWorld * 0.5, z = kWorld * 0.5, heading = 0.0;
    int sinceTeleport = 0;
    std::int64_t lastLoad = -1;
    std::size_t eventsSeen = 0;
    for (int f = 0; f < frames; ++f, ++sinceTeleport)
    {
        if (teleportEvery > 0 && f > 0 && f % teleportEvery == 0)
        {
            // From one corner region to the opposite one.
            x = x < kWorld * 0.5 ? kWorld - 40.0 : 40.0;
            z = z < kWorld * 0.5 ? kWorld - 40.0 : 40.0;
            sinceTeleport = 0;
        }
        // Wander with the engine's random source, turning back at the world's edge.
        heading += engine.Random().Range(-0.02f, 0.02f);
        if (x < 20 || x > kWorld - 20 || z < 20 || z > kWorld - 20)
            heading += 3.14159265;
        x = std::clamp(x + std::cos(heading) * kSpeed, 10.0, kWorld - 10.0);
        z = std::clamp(z + std::sin(heading) * kSpeed, 10.0, kWorld - 10.0);
        truck->Node().SetPosition({float(x), 0.0f, float(z)});
        engine.Step();

        if (sinceTeleport > kGraceFrames)
        {
            const auto tile = manager->GetTerrainSceneAtPosition({x, 0.0, z});
            report.overUnloadedGround += tile && tile->m_regularLoadState != LoadState::Loaded;
        }
        for (; eventsSeen < manager->TileEvents().size(); ++eventsSeen)
        {
            const std::string& e = manager->TileEvents()[eventsSeen];
            const std::int64_t at = std::stoll(e.substr(0, e.find(' ')));
            if (e.find(" load ") != std::string::npos)
            {
                report.throttleBreaches +=
                    lastLoad >= 0 && at - lastLoad < manager->m_terrainLoadingTresholdMS;
                lastLoad = at;
            }
        }
        if (f % 60 == 0)
        {
            std::multiset<std::string> paths;
            for (const engine::SceneHandle& scene : engine.Scenes().LoadedScenes())
                if (!scene.Path().empty())
                {
                    paths.insert(scene.Path());
                    report.doubleLoads += paths.count(scene.Path()) > 1;
                }
        }
    }
    // Everything goes again: the world is back to the scenes it started with.
    loader->LoadMode(LoadMode::Disabled);
    manager->UnloadAll(true);
    for (int i = 0; i < 600 && engine.Scenes().LoadedScenes().size() > report.scenesBefore; ++i)
    {
        manager->UnloadAll(true);
        engine.Step();
    }
    report.scenesAfter = engine.Scenes().LoadedScenes().size();
    report.events = manager->TileEvents();
    return report;
}

class StreamingSoakTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        tools::WorldSettings settings;
        settings.tilesX = settings.tilesZ = kTiles;
        settings.tileSize = int(kTileSize);
        settings.resolution = 17;
        settings.impostorResolution = 5;
        std::string error;
        ASSERT_TRUE(tools::WorldGenerator(settings).Write(s_world.Path(), error)) << error;
    }
    static inline testing_support::TempFolder s_world;
};
} // namespace

TEST_F(StreamingSoakTest, AnHourOfDrivingStaysWithinTheRules)
{
    const DriveReport report = Drive(s_world.Path(), 7, 60 * 60 * 60, 60 * 60 * 20);
    EXPECT_GT(report.events.size(), 100u) << "the drive really streamed";
    EXPECT_EQ(report.overUnloadedGround, 0);
    EXPECT_EQ(report.doubleLoads, 0);
    EXPECT_EQ(report.throttleBreaches, 0);
    EXPECT_EQ(report.scenesAfter, report.scenesBefore) << "memory back to its baseline";
}

TEST_F(StreamingSoakTest, TheSameSeedGivesTheSameTileEvents)
{
    // 25 km at 90 km/h, with three teleports between opposite corners.
    const int frames = int(25000.0 / kSpeed);
    const DriveReport first = Drive(s_world.Path(), 11, frames, frames / 4);
    const DriveReport second = Drive(s_world.Path(), 11, frames, frames / 4);
    EXPECT_EQ(first.events, second.events);
    EXPECT_EQ(first.overUnloadedGround, 0);
}
