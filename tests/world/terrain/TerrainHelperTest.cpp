/*
 * Checks the questions TerrainHelper answers about a world: which terrain lies at a point, how
 * large the world is, how many terrains are active, and how an object should sit on the ground.
 * The first fixture places terrains directly in the scene; the second has none and gives a loader
 * manager a storage of tiles instead. Counting, world bounds and box overlap are tested with both,
 * since the same calls must answer from scene terrains in one case and from the tile records in
 * the other. Within the scene, the order in which terrains are added matters, as the last one
 * enabled is the current one.
 */
#include "platform/engine/SceneObject.h"
#include "platform/engine/math/Quaternion.h"
#include "platform/engine/physics/Terrain.h"
#include "platform/engine/render/MeshShape.h"
#include "support/EngineTest.h"
#include "world/streaming/TerrainLoaderManager.h"
#include "world/terrain/TerrainHelper.h"
#include "world/terrain/VeldraSessionManager.h"

#include <cmath>

using namespace Veldra;
using engine::Terrain;
using engine::Vector3;

namespace
{

// Narrows a double vector to float so that it can be compared with plain literals. The whole
// numbers used here are small enough to survive this exactly, which is why the tests can ask for
// equality.
engine::Vector3 F(const Vector3Double& v)
{
    return static_cast<engine::Vector3>(v);
}

/// Terrains placed in a scene, without a streamed world.
class SceneTerrainsTest : public testing_support::EngineTest
{
protected:
    /// A flat terrain of `size` metres (height range 10) with its corner at `corner`.
    Terrain* AddTerrain(const std::string& name, Vector3 corner, float size = 100.0f)
    {
        engine::SceneObject* object = Make(name);
        object->Node().SetPosition(corner);
        auto* terrain = object->AddComponent<Terrain>();
        // No heights are set, so the ground lies at the height of the corner, while the bounds
        // still reach 10 m above it.
        terrain->SetGrid(engine::HeightGrid(5, {size, 10.0f, size}));
        return terrain;
    }
};

TEST_F(SceneTerrainsTest, GetTerrainPrefersTheCurrentOneThenListOrderThenTheNearestCorner)
{
    // The world map is first in the list and covers most of the points below, so it would win many
    // cases if ordinary lookups did not pass over it.
    Terrain* map = AddTerrain("World Map Overview", {0, 0, 0}, 400.0f);
    Terrain* west = AddTerrain("West", {0, 0, 0});
    Terrain* east = AddTerrain("East", {100, 0, 0}); // enabled last: the current active terrain
    struct Case
    {
        const char* what;
        Vector3 at;
        bool worldMap;
        Terrain* expected;
    };
    // A terrain containing the point wins, and the current one is tried before the rest. If none
    // contains it, distance decides: (180, -30) is about 85 m from where East is placed and about
    // 182 m from where West is, so East is taken.
    for (const Case& c : {Case{"inside the first", {50, 0, 50}, false, west},
                          Case{"shared edge, the current active terrain holds it", {100, 0, 50}, false, east},
                          Case{"outside both: nearest corner", {-30, 0, -30}, false, west},
                          Case{"outside both, nearer the second corner", {180, 0, -30}, false, east},
                          Case{"only world-map terrains when asked", {50, 0, 50}, true, map},
                          Case{"world-map fallback is the nearest world-map terrain", {900, 0, 900}, true, map}})
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(TerrainHelper::GetTerrain(c.at, c.worldMap), c.expected);
    }
    // A newer terrain elsewhere is the current one: the shared edge goes to the earlier of the list.
    Terrain* north = AddTerrain("North", {0, 0, 100});
    EXPECT_EQ(TerrainHelper::GetTerrain({100, 0, 50}), west);
    EXPECT_EQ(TerrainHelper::GetActiveTerrain(), north);
    EXPECT_EQ(TerrainHelper::GetWorldMapTerrain(), map);
}

TEST_F(SceneTerrainsTest, NothingEligibleGivesNullAndZeroes)
{
    EXPECT_EQ(TerrainHelper::GetTerrain({0, 0, 0}), nullptr);
    EXPECT_EQ(TerrainHelper::GetActiveTerrain(), nullptr);
    EXPECT_EQ(TerrainHelper::GetActiveTerrainCenter(), Vector3::Zero());
    EXPECT_EQ(TerrainHelper::GetRangeFromTerrain(), 0.0f);
    AddTerrain("Only", {0, 0, 0});
    // An ordinary terrain is no substitute when a world map is asked for, even if it contains the
    // point.
    EXPECT_EQ(TerrainHelper::GetTerrain({0, 0, 0}, /*selectWorldMapTerrains*/ true), nullptr);
}

TEST_F(SceneTerrainsTest, WorldBoxCoversEveryTerrainButWorldMaps)
{
    AddTerrain("World Map", {-500, 0, -500}, 2000.0f);
    BoundsDouble onlyMap;
    // With nothing but a world map the call still returns true and leaves a box of zero size at
    // the origin, so a true result does not mean that a terrain was counted.
    EXPECT_TRUE(TerrainHelper::GetTerrainBounds(onlyMap));
    EXPECT_EQ(F(onlyMap.center()), Vector3::Zero());
    EXPECT_EQ(F(onlyMap.size()), Vector3::Zero());

    AddTerrain("A", {0, 0, 0});
    AddTerrain("B", {100, 0, 200});
    // A terrain without a grid has no extent; it must be reported and skipped without disturbing
    // the box of the others.
    Make("No data")->AddComponent<Terrain>();
    BoundsDouble world;
    TerrainHelper::GetTerrainBounds(world);
    EXPECT_EQ(F(world.min()), (Vector3{0, 0, 0}));
    // A covers x and z from 0 to 100, B covers x 100 to 200 and z 200 to 300, and both reach 10 m
    // up. The centre of their common box is therefore (100, 5, 150); with the world map included
    // the box would start at -500.
    EXPECT_EQ(F(world.max()), (Vector3{200, 10, 300}));
    EXPECT_EQ(m_log.Count(engine::LogLevel::Warning, "Terrain No data in the scene is missing the terrain data object!"),
              1);
    EXPECT_EQ(TerrainHelper::GetWorldCenter(false), (Vector3{100, 5, 150}));
}

TEST_F(SceneTerrainsTest, CountsTerrainsAndExportedMeshTerrains)
{
    AddTerrain("A", {0, 0, 0});
    engine::SceneObject* exports = Make("Veldra Terrain Exports");
    // One terrain and the two meshes with matching names make 3. Left out are the child with
    // another name, the one without a mesh shape and the inactive one.
    for (const char* name : {"Mesh Terrains 1", "LODMesh_2", "Something else"})
        Make(name, exports)->AddComponent<engine::MeshShape>();
    Make("Mesh Terrains without a mesh", exports);
    Make("LODMesh hidden", exports)->AddComponent<engine::MeshShape>();
    exports->Children().back()->SetActive(false);
    EXPECT_EQ(TerrainHelper::GetActiveTerrainCount(), 3);
}

TEST_F(SceneTerrainsTest, TerrainsThatOnlyTouchTheBoxAreLeftOut)
{
    AddTerrain("A", {0, 0, 0});
    AddTerrain("B", {100, 0, 0});
    AddTerrain("C", {200, 0, 0});
    // The box runs from 100 to 200 in x, so A ends and C begins exactly on its faces. Sharing a
    // face is not an overlap.
    const BoundsDouble box(Vector3Double{150, 5, 50}, Vector3Double{100, 20, 100}); // exactly B
    EXPECT_EQ(TerrainHelper::GetTerrainsIntersectingBounds(box), (std::vector<std::string>{"B"}));
}

TEST_F(SceneTerrainsTest, LayerMaskAndIndex)
{
    // 0 and 31 are the ends of the range of a 32-bit mask; the unsigned 1 keeps the shift by 31
    // well defined. Layer 7 gives the mask 128 but the index 7.
    for (int layer : {0, 31, 7})
    {
        Terrain* t = AddTerrain("L" + std::to_string(layer), {0, 0, 0});
        t->Object().SetLayer(layer);
        EXPECT_EQ(TerrainHelper::GetActiveTerrainLayer(), 1u << layer);
        EXPECT_EQ(TerrainHelper::GetActiveTerrainLayerAsInt(), std::uint32_t(layer));
        // Disabled, so that the next round's terrain is the only one that can be active.
        t->SetEnabled(false);
    }
}

TEST_F(SceneTerrainsTest, RotationFollowsTheGroundAndKeepsTheHeading)
{
    Terrain* flat = AddTerrain("Flat", {0, 0, 0});
    engine::SceneObject* truck = Make("Truck");
    truck->Node().SetPosition({50, 0, 50});
    truck->Node().SetRotation(engine::Quaternion::Euler(0, 90, 0));
    const Vector3 level = TerrainHelper::GetRotationFromTerrainNormal(flat, truck);
    EXPECT_NEAR(level.x, 0.0f, 1e-3f);
    EXPECT_NEAR(level.y, 90.0f, 1e-3f);
    // A roll of zero may also come back as a full turn, so 360 is folded to 0 first.
    EXPECT_NEAR(std::fmod(level.z, 360.0f), 0.0f, 1e-3f);

    // A slope rising along +x by 45 degrees: a truck facing +z rolls onto it.
    Terrain* slope = AddTerrain("Slope", {0, 0, 0});
    std::vector<float> heights;
    // Five samples over 100 m are 25 m apart, and each step in x adds 0.25 of the 100 m range, so
    // the ground rises as far as it runs: 45 degrees. Rows follow z, the order in which the grid
    // takes its samples.
    for (int z = 0; z < 5; ++z)
        for (int x = 0; x < 5; ++x)
            heights.push_back(x * 25.0f / 100.0f); // 25 m up per 25 m across, height range 100
    engine::HeightGrid grid(5, {100, 100, 100});
    grid.SetHeights(heights);
    slope->SetGrid(grid);
    // Clears the heading of 90 degrees from the first part, so that the slope lies across the
    // truck and shows up as roll.
    truck->Node().SetRotation(engine::Quaternion::Identity());
    const Vector3 tilted = TerrainHelper::GetRotationFromTerrainNormal(slope, truck);
    EXPECT_NEAR(tilted.z, 45.0f, 0.1f);
    EXPECT_EQ(TerrainHelper::GetRotationFromTerrainNormal(nullptr, truck), Vector3::Zero());
}

TEST_F(SceneTerrainsTest, RandomPositionsLieOnTheTerrainAndAHopelessDiscGivesUp)
{
    Terrain* t = AddTerrain("A", {0, 0, 0});
    for (int i = 0; i < 20; ++i)
    {
        // The disc is centred 5 m outside the terrain, so more than half of it holds no ground.
        // Every point returned must still lie on the terrain, within the radius measured flat, and
        // at the ground height there.
        const auto p = TerrainHelper::GetRandomPositionOnTerrain(t, {-5, 0, 50}, 30.0f);
        ASSERT_TRUE(p);
        EXPECT_TRUE(t->Contains(p->x, p->z));
        EXPECT_LE(std::hypot(p->x + 5, p->z - 50), 30.0f);
        EXPECT_FLOAT_EQ(p->y, t->SampleHeight(p->x, p->z));
    }
    // A sphere that misses the terrain once drew for ever; now it stops and says so.
    EXPECT_FALSE(TerrainHelper::GetRandomPositionOnTerrain(t, {500, 0, 500}, 10.0f));
    EXPECT_EQ(m_log.Lines().back().level, engine::LogLevel::Warning);
}

/// A streamed world of 4 x 4 tiles of 64 m without scene files, owned by a started manager.
class StreamedTerrainsTest : public testing_support::EngineTest
{
protected:
    StreamedTerrainsTest()
    {
        auto storage = std::make_shared<TerrainSceneStorage>();
        // Tiles are stored row by row, z outside and x inside; Tile() and the rule of the first
        // tile on a shared edge both rest on this order. Tile (1, 2) is centred at (96, 160), and
        // together the tiles span 0 to 256 in x and z and 0 to 40 in height.
        for (int z = 0; z < 4; ++z)
            for (int x = 0; x < 4; ++x)
            {
                auto tile = std::make_shared<TerrainScene>();
                tile->m_scenePath = "world/Terrain_" + std::to_string(x) + "_" + std::to_string(z) + "-Regular.tile";
                tile->m_bounds.center({x * 64.0 + 32, 20, z * 64.0 + 32});
                tile->m_bounds.size({64, 40, 64});
                // Both kinds start unloaded, so a test counts only what it loads itself.
                tile->m_regularLoadState = tile->m_impostorLoadState = LoadState::Unloaded;
                storage->m_terrainScenes.push_back(tile);
            }
        m_manager = Make("Terrain Loader Manager")->AddComponent<TerrainLoaderManager>();
        m_manager->m_terrainSceneStorage = storage;
    }
    // Takes x and z from 0 to 3 and does not check them; an x of 4 would silently give the first
    // tile of the next row.
    TerrainScene& Tile(int x, int z) { return *m_manager->m_terrainSceneStorage->m_terrainScenes[std::size_t(z * 4 + x)]; }
    TerrainLoaderManager* m_manager = nullptr;
};

TEST_F(StreamedTerrainsTest, TileLookupIgnoresHeightAndTakesTheFirstOnASharedEdge)
{
    struct Case
    {
        Vector3 at;
        TerrainScene* expected;
    };
    // Borders belong to the tile, so (64, 10) lies on two tiles and (64, 64) on four; the first
    // stored, (0, 0), wins. The far corner at 256 is still inside, while half a metre beyond the
    // world gives null instead of the nearest tile.
    for (const Case& c : {Case{{10, 5000, 10}, &Tile(0, 0)}, Case{{64, 0, 10}, &Tile(0, 0)},
                          Case{{64, 0, 64}, &Tile(0, 0)}, Case{{65, -900, 130}, &Tile(1, 2)},
                          Case{{256, 0, 256}, &Tile(3, 3)}, Case{{-0.5f, 0, 10}, nullptr},
                          Case{{10, 0, 256.5f}, nullptr}})
        EXPECT_EQ(TerrainHelper::GetDynamicLoadedTerrain(c.at).get(), c.expected) << c.at.x << "," << c.at.z;
    EXPECT_TRUE(VeldraSessionManager::GetSessionManager(false, false)) << "the lookup made the session";
}

TEST_F(StreamedTerrainsTest, CountsLoadedScenesBothKindsOnOneTileCountTwice)
{
    Tile(1, 1).m_regularLoadState = LoadState::Loaded;
    Tile(1, 1).m_impostorLoadState = LoadState::Loaded;
    Tile(2, 1).m_impostorLoadState = LoadState::Loaded;
    // A cached scene does not count as loaded, so the total is two from tile (1, 1) and one from
    // tile (2, 1).
    Tile(3, 1).m_regularLoadState = LoadState::Cached;
    EXPECT_EQ(TerrainHelper::GetActiveTerrainCount(), 3);
}

TEST_F(StreamedTerrainsTest, WorldBoxAndTilesOverlappingABox)
{
    BoundsDouble world;
    // No tile is loaded here: the box comes from the bounds kept in the storage.
    TerrainHelper::GetTerrainBounds(world);
    EXPECT_EQ(F(world.min()), (Vector3{0, 0, 0}));
    EXPECT_EQ(F(world.max()), (Vector3{256, 40, 256}));
    EXPECT_EQ(TerrainHelper::GetWorldCenter(), (Vector3{128, 20, 128}));

    // Exactly tiles (1,1) and (2,1): their neighbours only touch the box along an edge.
    const BoundsDouble box(Vector3Double{128, 20, 96}, Vector3Double{128, 40, 64});
    // The box spans x 64 to 192 and z 64 to 128. Tiles are named by their scene path without
    // folder and extension, and are listed in storage order.
    EXPECT_EQ(TerrainHelper::GetTerrainsIntersectingBounds(box),
              (std::vector<std::string>{"Terrain_1_1-Regular", "Terrain_2_1-Regular"}));
    const BoundsDouble beyond(Vector3Double{1000, 0, 1000}, Vector3Double{10, 10, 10});
    EXPECT_EQ(TerrainHelper::GetTerrainsIntersectingBounds(beyond), std::vector<std::string>{});
}

} // namespace
