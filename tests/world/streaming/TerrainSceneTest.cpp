/*
 * Drives streamed tiles through references and a hand-moved clock, then compares the load state
 * each slot records with what the engine's scene list holds. Adding or removing a reference asks
 * for a load or unload at once; a request the throttle refuses is tried again when the tile is
 * next evaluated. Tests move m_now themselves where the exact millisecond matters and use Advance
 * elsewhere. The fixture has the manager started before a test body runs, and m_truck is the one
 * object the tests use to hold references.
 */
#include "StreamingTest.h"

using namespace Veldra;
using streaming_test::StreamingTest;

namespace
{
class TerrainSceneTest : public StreamingTest
{
protected:
    TerrainSceneTest()
    {
        StartManager();
        m_truck = Make("Truck");
    }
    // Searches the scene list afresh on each call, so the answer follows the engine and not the
    // tile's own record. After an unload the handle is no longer valid, which the tests rely on.
    engine::SceneHandle Regular(int x, int z)
    {
        return E().Scenes().FindLoadedByPath(Tile(x, z).m_scenePath);
    }
    engine::SceneHandle Impostor(int x, int z)
    {
        return E().Scenes().FindLoadedByPath(Tile(x, z).m_impostorScenePath);
    }
    engine::SceneObject* m_truck = nullptr;
};
} // namespace

TEST_F(TerrainSceneTest, StartUpSynchronisesEveryRecordWithTheRealScenes)
{
    // A new record is Loaded, so the Unloaded found in the loop below cannot be the constructor's
    // value: it was set afterwards.
    TerrainScene fresh;
    EXPECT_EQ(fresh.m_regularLoadState, LoadState::Loaded) << "a record made in code starts Loaded";
    EXPECT_EQ(fresh.m_impostorLoadState, LoadState::Loaded);
    for (const auto& tile : m_storage->m_terrainScenes)
    {
        EXPECT_EQ(tile->m_regularLoadState, LoadState::Unloaded);
        EXPECT_EQ(tile->m_impostorLoadState, LoadState::Unloaded);
    }
    EXPECT_TRUE(m_manager->m_runtimeInitialized);
}

TEST_F(TerrainSceneTest, RegularSlotLifecycle)
{
    TerrainScene& tile = Tile(1, 2);
    // The rows run in order on one tile, each from the state the row before left, so they cannot
    // be reordered or run alone. The scene has its own column because a Cached tile still has its
    // scene loaded, with the root hidden.
    struct Step
    {
        const char* what;
        std::function<void()> act;
        LoadState expected;
        bool sceneLoaded;
        bool rootActive;
    };
    // Rows that call Advance(100) before touching a reference put 100 ms between this operation
    // and the last one, so the throttle cannot decide their outcome.
    const Step steps[] = {
        {"reference added: load starts", [&] { tile.AddRegularReference(m_truck); }, LoadState::Unloaded,
         false, false},
        {"load completes", [&] { Advance(100); }, LoadState::Loaded, true, true},
        {"same reference again keeps one entry", [&] { tile.AddRegularReference(m_truck); },
         LoadState::Loaded, true, true},
        {"last reference removed under the memory limit: cached",
         [&] { Advance(100), tile.RemoveRegularReference(m_truck, 0, false); }, LoadState::Cached, true,
         false},
        {"reference back: shown again without a load",
         [&] { Advance(100), tile.AddRegularReference(m_truck); }, LoadState::Loaded, true, true},
        {"removed over the memory limit: unloaded",
         [&] {
             // Memory exactly at the threshold already counts as over the limit. It has to be set
             // before the removal, because that call chooses between caching and unloading.
             m_memory = tile.m_loadCacheTreshold, Advance(100),
             tile.RemoveRegularReference(m_truck, 0, false);
         },
         LoadState::Unloaded, false, false},
        {"the unload completes", [&] { Advance(100), Advance(100); }, LoadState::Unloaded, false, false},
    };
    for (const Step& s : steps)
    {
        SCOPED_TRACE(s.what);
        s.act();
        EXPECT_EQ(tile.m_regularLoadState, s.expected);
        EXPECT_EQ(Regular(1, 2).IsLoaded(), s.sceneLoaded);
        // Adding the truck twice must leave one entry; otherwise the single removal in the next
        // row would not empty the list.
        EXPECT_LE(tile.RegularReferences().size(), 1u);
        // The root can be looked at only while the scene is there, so rootActive has no effect in
        // rows where sceneLoaded is false.
        if (s.sceneLoaded)
        {
            ASSERT_EQ(Regular(1, 2).RootObjects().size(), 1u);
            EXPECT_EQ(Regular(1, 2).RootObjects()[0]->ActiveInHierarchy(), s.rootActive);
        }
    }
}

TEST_F(TerrainSceneTest, ForcedRemovalAndCachedTilesWithoutReferences)
{
    TerrainScene& tile = Tile(0, 0);
    tile.AddRegularReference(m_truck);
    Advance(100);
    tile.RemoveRegularReference(m_truck, 0, false);
    ASSERT_EQ(tile.m_regularLoadState, LoadState::Cached);
    EXPECT_EQ(tile.m_regularCachedTimestamp, m_now);
    Advance(100);
    // The tile has no references left here, so a sweep over referenced tiles alone would leave the
    // cached scene behind.
    m_manager->UnloadAll(true);
    EXPECT_EQ(tile.m_regularLoadState, LoadState::Unloaded) << "force refuses caching";
    Advance(100);
    EXPECT_FALSE(Regular(0, 0).IsValid());
}

TEST_F(TerrainSceneTest, OneSharedThrottleForLoadsAndUnloads)
{
    // Both requests come at the same m_now: the first takes the slot and the second, for another
    // tile, is refused 0 ms later.
    Tile(0, 0).AddRegularReference(m_truck);
    Tile(1, 0).AddRegularReference(m_truck);
    EXPECT_TRUE(Tile(0, 0).m_regularLoadRequested);
    EXPECT_FALSE(Tile(1, 0).m_regularLoadRequested) << "refused within 100 ms of the last operation";
    // 99 ms is still refused and 99 + 1 = 100 ms is allowed, which pins the limit as inclusive.
    m_now += 99;
    Tile(1, 0).UpdateWithCurrentData();
    EXPECT_FALSE(Tile(1, 0).m_regularLoadRequested);
    m_now += 1;
    Tile(1, 0).UpdateWithCurrentData();
    EXPECT_TRUE(Tile(1, 0).m_regularLoadRequested) << "allowed at exactly 100 ms";
    // Steps the engine without Advance, so the 50 + 50 ms below count from the load that was just
    // granted.
    E().Step();
    m_now += 50;
    // The last argument forces the removal. Force rules out caching but does not get past the
    // throttle.
    Tile(0, 0).RemoveRegularReference(m_truck, 0, true);
    EXPECT_EQ(Tile(0, 0).m_regularLoadState, LoadState::Loaded) << "an unload 50 ms later waits too";
    m_now += 50;
    Tile(0, 0).UpdateWithCurrentData();
    EXPECT_EQ(Tile(0, 0).m_regularLoadState, LoadState::Unloaded);
}

TEST_F(TerrainSceneTest, RegularAndImpostorInterlock)
{
    TerrainScene& tile = Tile(2, 2);
    tile.AddImpostorReference(m_truck);
    Advance(100);
    ASSERT_EQ(tile.m_impostorLoadState, LoadState::Loaded);

    // The regular scene arrives: the impostor goes at once, without waiting for the throttle.
    tile.AddRegularReference(m_truck);
    // Only 1 ms has passed since the regular load was requested, so an impostor that waited for
    // the 100 ms throttle would still be shown.
    Advance(1);
    EXPECT_EQ(tile.m_regularLoadState, LoadState::Loaded);
    EXPECT_EQ(tile.m_impostorLoadState, LoadState::Cached);
    EXPECT_FALSE(Impostor(2, 2).RootObjects()[0]->ActiveInHierarchy());

    // While the regular scene is loaded and referenced, the impostor stays cached.
    Advance(100);
    // The impostor still has its reference and the throttle has run out, so the loaded regular
    // scene is the one thing holding it back.
    tile.UpdateWithCurrentData();
    EXPECT_EQ(tile.m_impostorLoadState, LoadState::Cached);

    // The impostor is dropped for good; then the regular reference goes while the impostor is wanted
    // again but not there: the regular scene stays until the impostor has loaded.
    tile.RemoveAllImpostorReferences(true);
    Advance(100), Advance(100);
    ASSERT_EQ(tile.m_impostorLoadState, LoadState::Unloaded);
    tile.AddImpostorReference(m_truck);
    Advance(100);
    EXPECT_EQ(tile.m_impostorLoadState, LoadState::Unloaded) << "not loaded while the regular scene is shown";
    tile.RemoveRegularReference(m_truck, 0, false);
    EXPECT_EQ(tile.m_regularLoadState, LoadState::Loaded) << "kept until the impostor is there";
    // Moves the clock without stepping the engine, so the request flag can be seen before the load
    // completes.
    m_now += 100;
    tile.AddImpostorReference(m_truck); // the manager's next evaluation asks for the impostor again
    EXPECT_TRUE(tile.m_impostorLoadRequested);
    Advance(100);
    EXPECT_EQ(tile.m_impostorLoadState, LoadState::Loaded);
    // The impostor's arrival does not release the regular scene by itself; it takes the repeated
    // removal below to cache it.
    EXPECT_EQ(tile.m_regularLoadState, LoadState::Loaded);
    tile.RemoveRegularReference(m_truck, 0, false);
    EXPECT_EQ(tile.m_regularLoadState, LoadState::Cached) << "a later removal, with the impostor present";
}

TEST_F(TerrainSceneTest, OneLoadPerPathAtATime)
{
    // The load is still in flight when every reference is dropped and the tile is wanted again:
    // the second request must not start a second load of the same file.
    TerrainScene& tile = Tile(3, 3);
    tile.AddRegularReference(m_truck);
    ASSERT_TRUE(tile.m_regularLoadRequested);
    tile.RemoveAllReferences(false);
    // 500 ms is well past the throttle, so if no second load starts, it is because the first is
    // still pending.
    m_now += 500;
    tile.AddRegularReference(m_truck);
    // Dropping the references did not cancel the load: the one operation still counted is the
    // first, and the new reference takes over its result.
    EXPECT_EQ(E().Scenes().PendingOperations(), 1);
    Advance(100);
    ASSERT_EQ(E().Scenes().LoadedScenes().size(), 2u) << "the main scene and one copy of the tile";
    EXPECT_EQ(tile.m_regularLoadState, LoadState::Loaded);
}

TEST_F(TerrainSceneTest, MissingAndLateTileFiles)
{
    TerrainScene& tile = Tile(1, 1);
    std::filesystem::remove(tile.m_scenePath);
    tile.AddRegularReference(m_truck);
    Advance(100);
    EXPECT_EQ(m_log.Count("Could not load scene " + tile.m_scenePath + ": cannot open the file"), 1);
    EXPECT_EQ(tile.m_regularLoadState, LoadState::Unloaded);
    // The failed load left the tile Unloaded with its reference still held, which is all the next
    // evaluation needs to ask again. The log count going from 1 to 2 shows that each attempt
    // reports once.
    tile.UpdateWithCurrentData();
    EXPECT_TRUE(tile.m_regularLoadRequested) << "retried once the throttle allows";
    Advance(100);
    EXPECT_EQ(m_log.Count("Could not load scene " + tile.m_scenePath + ": cannot open the file"), 2);

    // A load that completes after its references went: the tile shows, then goes at the next update.
    TerrainScene& late = Tile(2, 1);
    // The throttle is shared between tiles, so time has to pass after the retry above before this
    // tile can get a load.
    m_now += 100;
    late.AddRegularReference(m_truck);
    late.RemoveAllReferences(false);
    Advance(100);
    EXPECT_EQ(late.m_regularLoadState, LoadState::Loaded);
    late.UpdateWithCurrentData();
    EXPECT_EQ(late.m_regularLoadState, LoadState::Cached);
}

TEST_F(TerrainSceneTest, LoadedRootsSitAtTheTileCorner)
{
    TerrainScene& tile = Tile(3, 1);
    tile.AddRegularReference(m_truck);
    Advance(100);
    tile.ShiftLoadedTerrain();
    // The corner is the tile index times the 64 m tile size: 3 * 64 = 192 and 1 * 64 = 64.
    EXPECT_EQ(Regular(3, 1).RootObjects()[0]->Node().Position(), (engine::Vector3{192, 0, 64}));
}

TEST(TerrainSceneNamesTest, TerrainNamesAndCoordinates)
{
    TerrainScene tile;
    tile.m_scenePath = "/data/world/Terrain_3_5-A12.tile";
    EXPECT_EQ(tile.GetTerrainName(), "Terrain_3_5-A12");
    EXPECT_EQ(tile.GetTerrainName("x/Terrain_1_0-Impostor.tile"), "Terrain_1_0-Impostor");
    struct Case
    {
        const char* name;
        bool ok;
        int x, z;
    };
    // A part that cannot be read comes out as 0 while the other may still be filled in, so callers
    // must check the result before using x or z. A minus is not taken as a sign: Terrain_12_-3-xyz
    // gives 12 and 0, and Terrain_-2_7-Regular loses the 7 as well.
    for (const Case& c : {Case{"Terrain_3_5-A12", true, 3, 5}, Case{"Terrain_12_-3-xyz", false, 12, 0},
                          Case{"Terrain_-2_7-Regular", false, 0, 0}, Case{"Terrain_a_1-R", false, 0, 1},
                          Case{"Terrain", false, 0, 0}})
    {
        // Starting at 1 tells a coordinate set to 0 from one that was left alone.
        int x = 1, z = 1;
        EXPECT_EQ(TerrainScene::GetCoords(c.name, x, z), c.ok) << c.name;
        EXPECT_EQ(x, c.x) << c.name;
        EXPECT_EQ(z, c.z) << c.name;
    }
}
