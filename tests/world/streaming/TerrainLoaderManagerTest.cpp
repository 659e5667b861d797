/*
 * Drives the terrain loader manager directly, in most tests without a TerrainLoader component, and
 * checks which tiles gain or lose references, in what order work is queued, and when scenes are
 * loaded, cached or unloaded. A test makes the tiles due, sends one evaluation through the
 * fixture's request helper, and then advances the clock so that queued loads can finish.
 * References change within the request itself, so they can be checked without stepping a frame.
 * Time and memory use come from fixture fields, which lets limits be tested at their exact values.
 */
#include "StreamingTest.h"

using namespace Veldra;
using streaming_test::StreamingTest;

namespace
{
// Adds a truck as the requester. It has no loader component, so nothing but the explicit requests
// of a test evaluates tiles on its behalf.
class TerrainLoaderManagerTest : public StreamingTest
{
protected:
    TerrainLoaderManagerTest()
    {
        StartManager();
        m_truck = Make("Truck");
    }

    /// One evaluation for the truck at `centre` with boxes of these half sizes (0: no box).
    void Request(engine::Vector3 centre, double regularHalf, double impostorHalf, float minMS = 0,
                 float maxMS = 0)
    {
        // The boxes below are centred on the same point. BoundsDouble takes full sizes here, hence
        // twice each half size.
        m_truck->Node().SetPosition(centre);
        BoundsDouble regular(Vector3Double(centre),
                             Vector3Double{2 * regularHalf, 2 * regularHalf, 2 * regularHalf});
        BoundsDouble impostor(Vector3Double(centre),
                              Vector3Double{2 * impostorHalf, 2 * impostorHalf, 2 * impostorHalf});
        // An impostor half size of 0 is passed as a null pointer, not as an empty box, while the
        // regular box is passed even when empty. The distances 0 and 1000 with minMS and maxMS set
        // how long a tile waits until its next visit.
        m_manager->UpdateTerrainLoadState(&regular, impostorHalf > 0 ? &impostor : nullptr, m_truck, 0, 1000,
                                          minMS, maxMS);
    }
    /// Evaluates every tile again at the next request.
    void DueNow()
    {
        // The test clock starts at 1,000,000 ms, so a timestamp of 0 lies in the past for every
        // tile.
        for (const auto& tile : m_storage->m_terrainScenes)
            tile->m_nextUpdateTimestamp = 0;
    }
    int RegularHeld() const
    {
        int n = 0;
        for (const auto& tile : m_storage->m_terrainScenes)
            n += tile->HasRegularReference(m_truck);
        return n;
    }
    int ImpostorHeld() const
    {
        int n = 0;
        for (const auto& tile : m_storage->m_terrainScenes)
            n += tile->HasImpostorReference(m_truck);
        return n;
    }
    /// Keeps requesting until every wanted tile is in.
    void DriveAt(engine::Vector3 centre, double regularHalf, double impostorHalf, int frames = 40)
    {
        // Each evaluation pushes the tiles' next visit into the future, so they are made due again
        // every frame. The 100 ms per frame gives throttled loads their turn, and a tile put off
        // in one frame is asked for again in the next.
        for (int i = 0; i < frames; ++i)
        {
            DueNow();
            Request(centre, regularHalf, impostorHalf);
            Advance(100);
        }
    }
    engine::SceneObject* m_truck = nullptr;
};
} // namespace

TEST_F(TerrainLoaderManagerTest, QueueIsNearestFirstWithTiesInStorageOrder)
{
    // Centred on the corner shared by tiles (1,1), (2,1), (1,2), (2,2): four equal distances.
    Request({128, 0, 128}, 40, 0);
    std::vector<std::string> order;
    for (const auto& e : m_manager->m_terrainSceneActionQueue)
        order.push_back(e.m_terrainScene->GetTerrainName());
    ASSERT_EQ(order.size(), 4u);
    EXPECT_EQ(order, (std::vector<std::string>{"Terrain_1_1-Regular", "Terrain_2_1-Regular",
                                               "Terrain_1_2-Regular", "Terrain_2_2-Regular"}));
    for (std::size_t i = 1; i < m_manager->m_terrainSceneActionQueue.size(); ++i)
        EXPECT_LE(m_manager->m_terrainSceneActionQueue[i - 1].m_distance,
                  m_manager->m_terrainSceneActionQueue[i].m_distance);
    EXPECT_EQ(RegularHeld(), 4);

    // Off centre: the nearest tile comes first.
    DueNow();
    // The box now spans -90 to 110 and reaches columns and rows 0 and 1. Tile (0,0) has its centre
    // at (32, 32), the closest to (10, 10), so it must lead the queue whatever else is in it.
    Request({10, 0, 10}, 100, 0);
    ASSERT_FALSE(m_manager->m_terrainSceneActionQueue.empty());
    EXPECT_EQ(m_manager->m_terrainSceneActionQueue.front().m_terrainScene.get(), &Tile(0, 0));
}

TEST_F(TerrainLoaderManagerTest, BoxesDecideWhichReferencesChange)
{
    struct Case
    {
        const char* what;
        double regular, impostor;
        int regularHeld, impostorHeld;
    };
    // Around (128, 128) a half size of 40 reaches 4 tiles, and one of 100 spans 28 to 228 and so
    // touches all 16. In the third case the inner 4 tiles hold both kinds of reference at once.
    for (const Case& c : {Case{"zero boxes request nothing", 0, 0, 0, 0}, Case{"regular only", 40, 0, 4, 0},
                          Case{"impostor larger than regular", 40, 100, 4, 16},
                          Case{"impostor not larger than regular is ignored", 40, 40, 4, 0}})
    {
        SCOPED_TRACE(c.what);
        // Drops what the previous case left behind, so that the counts below belong to this case
        // alone.
        m_manager->UnloadAll(true);
        Request({128, 0, 128}, c.regular, c.impostor);
        EXPECT_EQ(RegularHeld(), c.regularHeld);
        EXPECT_EQ(ImpostorHeld(), c.impostorHeld);
    }
    // A zero impostor box removes only the requester's existing impostor references.
    DueNow();
    // An empty regular box does not stop the larger impostor box from working on its own.
    Request({128, 0, 128}, 0, 100);
    ASSERT_EQ(ImpostorHeld(), 16);
    DueNow();
    Request({128, 0, 128}, 40, 0);
    EXPECT_EQ(ImpostorHeld(), 0);
    EXPECT_EQ(RegularHeld(), 4);
}

TEST_F(TerrainLoaderManagerTest, ColliderOnlyLoadsColliderScenesAndNoImpostors)
{
    // Must be set before the first request, or regular and impostor scenes could already be
    // loading. The impostor half size of 200 would otherwise reach all 16 tiles.
    m_storage->m_colliderOnlyLoading = true;
    DriveAt({32, 0, 32}, 20, 200, 5);
    EXPECT_EQ(ImpostorHeld(), 0);
    EXPECT_EQ(RegularHeld(), 1);
    // Tile (0,0) is the one tile the box from 12 to 52 touches. Its collider scene must be loaded
    // in place of the regular one, although the reference still counts as a regular reference.
    EXPECT_TRUE(E().Scenes().FindLoadedByPath(Tile(0, 0).m_colliderScenePath).IsLoaded());
    EXPECT_FALSE(E().Scenes().FindLoadedByPath(Tile(0, 0).m_scenePath).IsValid());
    EXPECT_FALSE(E().Scenes().FindLoadedByPath(Tile(0, 0).m_impostorScenePath).IsValid());
}

TEST_F(TerrainLoaderManagerTest, SkipTimeGrowsWithDistanceAndCarriesARandomSpread)
{
    // A box over the whole world: every tile is held, loaded, and visited by each evaluation.
    DriveAt({32, 0, 32}, 200, 0, 24);
    // The queue runs nearest first, so the farthest tile is among the last to load. Once it is in,
    // the throttle no longer affects the times checked below.
    ASSERT_EQ(Tile(3, 3).m_regularLoadState, LoadState::Loaded);
    DueNow();
    // minDistance 0, maxDistance 1000, 100 .. 5100 ms.
    Request({32, 0, 32}, 200, 0, 100, 5100);
    struct Case
    {
        int x, z;
    };
    for (const Case& c : {Case{0, 0}, Case{3, 0}, Case{3, 3}})
    {
        const TerrainScene& tile = Tile(c.x, c.z);
        const double dx = tile.m_bounds.center().x - 32, dz = tile.m_bounds.center().z - 32;
        const double d = std::sqrt(dx * dx + dz * dz);
        // The wait grows linearly from 100 ms at distance 0 to 5100 ms at distance 1000, measured
        // in x and z only. Tile (3,3) lies 192 m away on both axes, so d is about 271.5 and the
        // wait 1457 ms; with the spread, its next visit falls 1467 to 1506 ms from now.
        const std::int64_t base = m_now + static_cast<std::int64_t>(100 + 5000 * d / 1000);
        EXPECT_GE(tile.m_nextUpdateTimestamp, base + 10) << c.x << "," << c.z;
        EXPECT_LE(tile.m_nextUpdateTimestamp, base + 49) << c.x << "," << c.z;
    }
    // A tile whose time lies ahead is skipped: moving away changes nothing until it is due.
    Request({32 + 3 * 64, 0, 32}, 20, 0, 100, 5100);
    EXPECT_TRUE(Tile(0, 0).HasRegularReference(m_truck));
}

TEST_F(TerrainLoaderManagerTest, FarIdleTilesAreNotVisitedButFarHeldOnesAreReleased)
{
    // Every tile is visited once at first (a fresh tile may claim a scene it never loaded); after
    // that an idle tile far from the boxes keeps its time untouched.
    Request({32, 0, 32}, 20, 0);
    Tile(3, 3).m_nextUpdateTimestamp = 7;
    DueNow();
    // Any time in the past would do. The tile is due, and a visit would replace the 7 with a time
    // after m_now, so finding 7 again shows that the tile was passed over.
    Tile(3, 3).m_nextUpdateTimestamp = 7;
    Request({32, 0, 32}, 20, 0, 100, 5100);
    EXPECT_EQ(Tile(3, 3).m_nextUpdateTimestamp, 7);

    // A far tile that holds a reference is awake: the next evaluation takes the reference back,
    // however it was added.
    Advance(100);
    // Added on the tile itself, bypassing the manager's evaluation, at a place the truck's box
    // does not reach.
    Tile(3, 3).AddRegularReference(m_truck);
    Settle(5);
    ASSERT_EQ(Tile(3, 3).m_regularLoadState, LoadState::Loaded);
    DueNow();
    Request({32, 0, 32}, 20, 0);
    EXPECT_FALSE(Tile(3, 3).HasRegularReference(m_truck));
    Settle(3);
    // Whether the released scene is cached or unloaded depends on the memory limit, which this
    // test leaves alone, so either state is accepted.
    EXPECT_NE(Tile(3, 3).m_regularLoadState, LoadState::Loaded);
}

TEST_F(TerrainLoaderManagerTest, ReferencedLoadedTilesQueueNothingAndThrottledOnesRetry)
{
    Request({32, 0, 32}, 20, 0);
    EXPECT_EQ(m_manager->m_terrainSceneActionQueue.size(), 1u);
    Advance(100);
    DueNow();
    Request({32, 0, 32}, 20, 0);
    EXPECT_TRUE(m_manager->m_terrainSceneActionQueue.empty());

    // Two tiles wanted at once: the throttle lets one load, the other is queued again next time.
    DueNow();
    // The box spans 44 to 84 in x and so touches tiles (0,0) and (1,0). The request records that
    // (1,0) is wanted, but its load has not happened when the call returns.
    Request({64, 0, 32}, 20, 0);
    EXPECT_EQ(Tile(1, 0).m_regularLoadState, LoadState::Unloaded);
    EXPECT_TRUE(Tile(1, 0).m_regularLoadRequested);
    DueNow();
    Request({64, 0, 96}, 20, 0);
    // Searches the whole queue for an added regular reference, without tying the result to a
    // position or a tile.
    const bool retried = std::any_of(
        m_manager->m_terrainSceneActionQueue.begin(), m_manager->m_terrainSceneActionQueue.end(),
        [](const auto& e) { return e.m_referenceChange == ReferenceChange::AddRegularReference; });
    EXPECT_TRUE(retried);
}

TEST_F(TerrainLoaderManagerTest, CacheLimitAndKeepAlive)
{
    struct Case
    {
        const char* what;
        std::int64_t limit, memory;
        LoadState after;
    };
    // Memory use must be strictly below the limit for a released scene to be cached. That also
    // explains the last case: with both at 0, 0 < 0 fails and nothing is kept.
    for (const Case& c : {Case{"just below the limit: cached", 1000, 999, LoadState::Cached},
                          Case{"at the limit: unloaded", 1000, 1000, LoadState::Unloaded},
                          Case{"just above: unloaded", 1000, 1001, LoadState::Unloaded},
                          Case{"a zero limit caches nothing", 0, 0, LoadState::Unloaded}})
    {
        SCOPED_TRACE(c.what);
        m_manager->m_cacheMemoryThreshold = c.limit;
        m_memory = c.memory;
        DriveAt({32, 0, 32}, 20, 0, 3);
        ASSERT_EQ(Tile(0, 0).m_regularLoadState, LoadState::Loaded);
        // Moving to z = 200 gives a box from 180 to 220, over rows 2 and 3. Tile (0,0) loses its
        // reference, and the memory reading then decides between caching and unloading.
        DriveAt({32, 0, 200}, 20, 0, 4);
        EXPECT_EQ(Tile(0, 0).m_regularLoadState, c.after);
        m_manager->UnloadAll(true);
        Settle(2);
    }

    // Keep-alive to the millisecond: a cached scene goes only once it is strictly older.
    m_manager->m_cacheMemoryThreshold = 1000;
    m_memory = 0;
    m_manager->m_cacheKeepAliveTime = 5000;
    DriveAt({32, 0, 32}, 20, 0, 3);
    DriveAt({32, 0, 200}, 20, 0, 4);
    ASSERT_EQ(Tile(0, 0).m_regularLoadState, LoadState::Cached);
    const std::int64_t cachedAt = Tile(0, 0).m_regularCachedTimestamp;
    // The clock is set directly and no frame is stepped, because Advance would add time of its own
    // and blur the one-millisecond boundary. The request alone is enough to carry out the
    // eviction.
    m_now = cachedAt + 5000;
    DueNow();
    Request({32, 0, 200}, 20, 0);
    EXPECT_EQ(Tile(0, 0).m_regularLoadState, LoadState::Cached) << "exactly the keep-alive time";
    m_now = cachedAt + 5001;
    DueNow();
    Request({32, 0, 200}, 20, 0);
    EXPECT_EQ(Tile(0, 0).m_regularLoadState, LoadState::Unloaded) << "one millisecond later";
}

TEST_F(TerrainLoaderManagerTest, AShownTileIsNeverRemovedByTheCachePolicy)
{
    m_manager->m_cacheKeepAliveTime = 0;
    DriveAt({32, 0, 32}, 20, 0, 3);
    // With a keep-alive of 0 and a cached time of 0, the tile looks more than 2,000,000 ms too
    // old. Its Loaded state is what must protect it, both during normal driving and in the direct
    // call below.
    Tile(0, 0).m_regularCachedTimestamp = 0;
    m_now += 1'000'000;
    DriveAt({32, 0, 32}, 20, 0, 3);
    m_manager->UpdateCaching();
    EXPECT_EQ(Tile(0, 0).m_regularLoadState, LoadState::Loaded);
}

TEST_F(TerrainLoaderManagerTest, DestroyedOrDisabledRequestersArePruned)
{
    auto* loader = m_truck->AddComponent<TerrainLoader>();
    loader->m_loadMode = LoadMode::EditorAlways;
    Request({32, 0, 32}, 20, 0);
    ASSERT_EQ(RegularHeld(), 1);
    loader->SetEnabled(false);
    Tile(0, 0).UpdateWithCurrentData();
    EXPECT_EQ(RegularHeld(), 0) << "a disabled loader no longer counts";

    engine::SceneObject* other = Make("Other");
    Tile(0, 0).AddRegularReference(other);
    E().DestroyImmediate(other);
    Tile(0, 0).UpdateWithCurrentData();
    // Asks for the whole list because `other` points to a destroyed object and must not be used
    // for a lookup.
    EXPECT_TRUE(Tile(0, 0).RegularReferences().empty());
}

TEST_F(TerrainLoaderManagerTest, LookupsOverTheTiles)
{
    // (64, 64) is the corner shared by four tiles, and storage order makes (0,0) the first match.
    EXPECT_EQ(m_manager->GetTerrainSceneAtPosition({64, 0, 64}).get(), &Tile(0, 0))
        << "faces inclusive, first wins";
    EXPECT_EQ(m_manager->GetTerrainSceneAtPosition({65, 0, 10}).get(), &Tile(1, 0));
    EXPECT_EQ(m_manager->GetTerrainSceneAtPosition({-1, 0, 10}), nullptr);
    const auto middle = m_storage->m_terrainScenes[5]; // (1, 1)
    // North is +z and east is +x. Storage index 5 is z * 4 + x with both at 1.
    EXPECT_EQ(m_manager->TryGetNeighbor(middle, StitchDirection::North).get(), &Tile(1, 2));
    EXPECT_EQ(m_manager->TryGetNeighbor(middle, StitchDirection::South).get(), &Tile(1, 0));
    EXPECT_EQ(m_manager->TryGetNeighbor(middle, StitchDirection::West).get(), &Tile(0, 1));
    EXPECT_EQ(m_manager->TryGetNeighbor(middle, StitchDirection::East).get(), &Tile(2, 1));
    EXPECT_EQ(m_manager->TryGetNeighbor(m_storage->m_terrainScenes[0], StitchDirection::West), nullptr);
    EXPECT_EQ(m_manager->TryGetNeighbor(nullptr, StitchDirection::West), nullptr);
}

TEST(TerrainLoaderManagerRangeTest, DefaultLoadingRangeRoundsHalfToEven)
{
    struct Case
    {
        int tileSize;
        double range;
    };
    // The expected values fit 0.95 times the tile size. 30 gives 28.5 and must become 28, while 10
    // gives 9.5 and must become 10; rounding halves up would fail the first and rounding them down
    // the second.
    for (const Case& c :
         {Case{5, 5}, Case{10, 10}, Case{30, 28}, Case{1024, 973}, Case{2048, 1946}, Case{0, 0}})
        EXPECT_EQ(TerrainLoaderManager::GetDefaultLoadingRangeForTilesize(c.tileSize), c.range) << c.tileSize;
}

TEST_F(TerrainLoaderManagerTest, LocalTerrainSwitchedOffOnlyPlacesTiles)
{
    DriveAt({32, 0, 32}, 20, 0, 3);
    m_manager->SwitchToWorldMap();
    EXPECT_EQ(RegularHeld(), 0) << "switching off drops every reference";
    DueNow();
    Request({32, 0, 32}, 20, 0);
    EXPECT_TRUE(m_manager->m_terrainSceneActionQueue.empty());
    // The tile was still visited, since its timestamp moved on from 0, although nothing was queued
    // for it.
    EXPECT_NE(Tile(0, 0).m_nextUpdateTimestamp, 0);
}
