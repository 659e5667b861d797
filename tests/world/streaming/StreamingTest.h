#pragma once

#include "support/EngineTest.h"
#include "tools/WorldGenerator.h"
#include "world/streaming/TerrainLoader.h"
#include "world/streaming/TerrainLoaderManager.h"
#include "world/streaming/TerrainSceneStorage.h"

#include <memory>
#include <string>

namespace streaming_test
{

/// A small generated world (4 x 4 tiles of 64 m) in a temporary folder, a loader manager that owns
/// it, and a clock the test sets to the millisecond.
class StreamingTest : public testing_support::EngineTest
{
protected:
    static constexpr int kTiles = 4;
    static constexpr int kTileSize = 64;

    StreamingTest()
    {
        tools::WorldSettings settings;
        settings.tilesX = settings.tilesZ = kTiles;
        settings.tileSize = kTileSize;
        settings.resolution = 9;
        settings.impostorResolution = 3;
        settings.heightRange = 40.0f;
        settings.threads = 2;
        std::string error;
        EXPECT_TRUE(tools::WorldGenerator(settings).Write(m_folder.Path() / "world", error)) << error;
    }

    /// The engine goes first: the manager's clock and memory reader read this fixture.
    ~StreamingTest() override { m_engine.reset(); }

    /// Loads the world file and starts a manager on it (its start-up runs in the next frame).
    Veldra::TerrainLoaderManager& StartManager(bool step = true)
    {
        std::string error;
        m_storage = Veldra::TerrainSceneStorage::Load(m_folder.Path() / "world" / "world.json", error);
        EXPECT_TRUE(m_storage) << error;
        engine::SceneObject* object = Make("Terrain Loader Manager");
        m_manager = object->AddComponent<Veldra::TerrainLoaderManager>();
        m_manager->m_terrainSceneStorage = m_storage;
        m_manager->SetTimeSource([this] { return m_now; });
        m_manager->SetMemoryReader([this] { return m_memory; });
        if (step)
            E().Step();
        return *m_manager;
    }

    /// The tile with grid coordinates (x, z).
    Veldra::TerrainScene& Tile(int x, int z)
    {
        return *m_storage->m_terrainScenes[std::size_t(z * kTiles + x)];
    }

    /// Advances the manager's clock by `ms` and steps one frame.
    void Advance(std::int64_t ms)
    {
        m_now += ms;
        E().Step();
    }

    /// Steps frames, 100 ms of manager time each, so every throttled operation gets its turn.
    void Settle(int frames = 60)
    {
        for (int i = 0; i < frames; ++i)
            Advance(100);
    }

    std::shared_ptr<Veldra::TerrainSceneStorage> m_storage;
    Veldra::TerrainLoaderManager* m_manager = nullptr;
    std::int64_t m_now = 1'000'000;
    std::int64_t m_memory = 0;
};

} // namespace streaming_test
