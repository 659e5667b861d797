#include "platform/engine/SceneNode.h"
#include "platform/engine/physics/RigidBody.h"
#include "world/streaming/RigidbodyWaitForTerrainLoad.h"
#include "world/streaming/StreamingTest.h"
#include "world/streaming/origin/FloatingPointFix.h"
#include "world/streaming/origin/FloatingPointFixMember.h"

#include <gtest/gtest.h>
#include <limits>

using namespace Veldra;
using streaming_test::StreamingTest;

namespace
{

/// The 4 x 4 world of 64 m tiles with its manager running.
class OriginStreamingTest : public StreamingTest
{
protected:
    OriginStreamingTest()
    {
        StartManager();
        // Only the test's loaders and holders ask for tiles.
        m_manager->m_sceneViewOriginLoadingBounds->extents({0, 0, 0});
        m_manager->m_sceneViewImpostorLoadingBounds->extents({0, 0, 0});
    }

    /// A loader asking for the tiles its box of half edge `half` around `at` touches.
    TerrainLoader* MakeTruck(engine::Vector3 at, double half)
    {
        engine::SceneObject* truck = Make("Truck");
        truck->Node().SetPosition(at);
        auto* loader = truck->AddComponent<TerrainLoader>();
        loader->m_loadingBoundsRegular->extents({half, half, half});
        loader->m_loadMode = LoadMode::RuntimeAlways;
        return loader;
    }

    /// A holder of a regular reference on tile (x, z), as a loader would be.
    void Request(int x, int z)
    {
        if (!m_holder)
            m_holder = Make("Holder");
        Tile(x, z).AddRegularReference(m_holder);
    }
    /// Where the tile's terrain root stands in unshifted space, less where it belongs.
    static Vector3Double Misplacement(const TerrainScene& tile, const Vector3Double& origin)
    {
        const engine::SceneObject* root = tile.m_terrainObj.Get();
        if (!root)
            return {std::numeric_limits<double>::infinity(), 0, 0};
        const Vector3Double at = Vector3Double(root->Node().Position()) + origin;
        return {at.x - tile.m_pos.x, 0.0, at.z - tile.m_pos.z};
    }
    static void NeverDue(TerrainScene& tile) { tile.m_nextUpdateTimestamp = std::numeric_limits<std::int64_t>::max(); }

    engine::SceneObject* m_holder = nullptr;
};

TEST_F(OriginStreamingTest, AShiftPlacesEveryLoadedTileAlsoThoseNotDue)
{
    TerrainLoader* loader = MakeTruck({96, 0, 96}, 90);
    Settle(20);
    loader->SetEnabled(false); // holds its tiles, asks no more
    for (const auto& tile : m_storage->m_terrainScenes)
        NeverDue(*tile);

    m_manager->SetOrigin({100.0, 0.0, 70.0});
    for (int z = 0; z < 3; ++z)
        for (int x = 0; x < 3; ++x)
        {
            ASSERT_EQ(Tile(x, z).m_regularLoadState, LoadState::Loaded);
            const Vector3Double off = Misplacement(Tile(x, z), m_manager->GetOrigin());
            EXPECT_NEAR(off.x, 0.0, 1e-3) << x << "," << z;
            EXPECT_NEAR(off.z, 0.0, 1e-3) << x << "," << z;
        }
}

TEST_F(OriginStreamingTest, ALoadThatEndsAfterAShiftIsPlacedForTheNewOrigin)
{
    Request(2, 1); // the load starts now and completes at the start of the next frame
    ASSERT_TRUE(Tile(2, 1).m_regularLoadRequested);
    m_manager->SetOrigin({128.0, 0.0, -64.0});
    NeverDue(Tile(2, 1));
    E().Step();
    ASSERT_EQ(Tile(2, 1).m_regularLoadState, LoadState::Loaded);
    const Vector3Double off = Misplacement(Tile(2, 1), m_manager->GetOrigin());
    EXPECT_NEAR(off.x, 0.0, 1e-3);
    EXPECT_NEAR(off.z, 0.0, 1e-3);
}

TEST_F(OriginStreamingTest, TilesWithTheFixMoveAsMembers)
{
    Make("Player")->AddComponent<FloatingPointFix>();
    m_storage->m_useFloatingPointFix = true;
    MakeTruck({96, 0, 96}, 10);
    Settle(10);
    ASSERT_EQ(Tile(1, 1).m_regularLoadState, LoadState::Loaded);
    engine::SceneObject* root = Tile(1, 1).m_terrainObj.Get();
    ASSERT_NE(root->GetComponent<FloatingPointFixMember>(), nullptr);
    EXPECT_EQ(m_manager->m_allFloatingPointFixMembers.size(), 1u);
}

TEST_F(OriginStreamingTest, ARigidBodyAfterAShiftWaitsForTheTileUnderIt)
{
    // Unshifted (96, 5, 96) lies in tile (1, 1); the engine position (0, 5, 0) alone would name (0, 0).
    m_manager->SetOrigin({96.0, 0.0, 96.0});
    engine::SceneObject* crate = Make("Crate");
    crate->Node().SetPosition({0, 5, 0});
    auto* body = crate->AddComponent<engine::RigidBody>();
    crate->AddComponent<RigidbodyWaitForTerrainLoad>();
    E().Step();
    EXPECT_FALSE(body->UseGravity());
    Request(1, 1);
    Settle(3);
    E().StepSeconds(2.1);
    EXPECT_TRUE(body->UseGravity()) << "the crate waited for the tile it stands over";
    EXPECT_EQ(Tile(0, 0).m_regularLoadState, LoadState::Unloaded);
}

TEST_F(OriginStreamingTest, ShiftToATargetTile)
{
    m_manager->m_originTargetTileX = 3;
    m_manager->m_originTargetTileZ = 0;
    struct Case
    {
        int x, z;
        double originX, originZ;
    };
    for (const Case& c : {Case{1, 2, 96, 160}, Case{-99, -99, 224, 32}, Case{-99, 1, 224, 96}})
    {
        m_manager->SetOriginByTargetTile(c.x, c.z);
        EXPECT_EQ(m_manager->GetOrigin().x, c.originX) << c.x << "," << c.z;
        EXPECT_EQ(m_manager->GetOrigin().z, c.originZ) << c.x << "," << c.z;
    }
    m_log.Clear();
    m_manager->SetOriginByTargetTile(7, 7);
    EXPECT_TRUE(m_log.Contains("Could not find a terrain with the tile coordinates 7-7 in the available terrains. "
                               "Please check if these coordinates are within the available bounds."));
    EXPECT_EQ(m_manager->GetOrigin().x, 224.0) << "the origin stays";

    // The first tile in storage order whose path holds the text wins, even a longer number.
    std::swap(m_storage->m_terrainScenes[0], m_storage->m_terrainScenes[std::size_t(3 * kTiles + 1)]);
    m_storage->m_terrainScenes[0]->m_scenePath = "tiles/Terrain_1_23-Regular.tile";
    m_manager->SetOriginByTargetTile(1, 2);
    EXPECT_EQ(m_manager->GetOrigin().z, m_storage->m_terrainScenes[0]->m_pos.z + 32.0);
}

} // namespace
