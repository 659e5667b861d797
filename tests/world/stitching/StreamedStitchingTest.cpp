#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/physics/Terrain.h"
#include "platform/engine/physics/TerrainPayload.h"
#include "world/stitching/StitchedBorders.h"
#include "world/stitching/TerrainStitching.h"
#include "world/stitching/TileCoordinates.h"
#include "world/streaming/StreamingTest.h"
#include "world/streaming/TerrainTileFile.h"
#include "world/streaming/origin/FloatingPointFix.h"

#include <limits>
#include <map>

using namespace Veldra;
using engine::Terrain;

namespace
{
class StreamedStitchingTest : public streaming_test::StreamingTest
{
protected:
    /// A requester whose regular box of `size` metres loads the tiles around it; every unneeded
    /// scene really unloads (no caching).
    engine::SceneObject* StartTruck(double size, double impostorSize = 0.0, bool caching = false)
    {
        m_memory = caching ? 0 : std::numeric_limits<std::int64_t>::max();
        engine::SceneObject* truck = Make("Truck");
        auto* loader = truck->AddComponent<TerrainLoader>();
        loader->m_loadingBoundsRegular->size({size, 200, size});
        loader->m_loadingBoundsImpostor->size({impostorSize, 200, impostorSize});
        loader->m_loadMode = LoadMode::RuntimeAlways;
        return truck;
    }

    /// The shown regular terrain of each tile, by its coordinates.
    std::map<std::pair<int, int>, Terrain*> ShownTiles()
    {
        std::map<std::pair<int, int>, Terrain*> shown;
        for (Terrain* terrain : E().Live<Terrain>())
            if (terrain->Object().Name().ends_with("-Regular"))
                if (const auto tile = TileCoordinatesOf(terrain->Object().Name()))
                    shown[{tile->x, tile->z}] = terrain;
        return shown;
    }

    /// Compares the facing samples of every pair of shown neighbours; the number of seams walked.
    int WalkSeams()
    {
        const auto shown = ShownTiles();
        int seams = 0;
        for (const auto& [at, terrain] : shown)
        {
            const int last = terrain->Resolution() - 1;
            if (auto east = shown.find({at.first + 1, at.second}); east != shown.end())
            {
                ++seams;
                for (int i = 0; i <= last; ++i)
                    EXPECT_EQ(terrain->Grid().GetHeight(last, i), east->second->Grid().GetHeight(0, i))
                        << "seam east of tile " << at.first << ", " << at.second << " at row " << i;
            }
            if (auto north = shown.find({at.first, at.second + 1}); north != shown.end())
            {
                ++seams;
                for (int i = 0; i <= last; ++i)
                    EXPECT_EQ(terrain->Grid().GetHeight(i, last), north->second->Grid().GetHeight(i, 0))
                        << "seam north of tile " << at.first << ", " << at.second << " at column " << i;
            }
        }
        return seams;
    }

    /// Rewrites every regular tile file with heights raised by a different small amount per tile,
    /// so no two neighbours' borders agree on disk.
    void MisalignTileBorders()
    {
        for (int z = 0; z < kTiles; ++z)
            for (int x = 0; x < kTiles; ++x)
            {
                std::string error;
                const std::string name = tools::WorldGenerator::TileFileName(x, z, "Regular");
                const std::filesystem::path path = m_folder.Path() / "world" / name;
                auto scene = ReadTerrainTileFile(path, error);
                ASSERT_TRUE(scene) << error;
                auto grid =
                    std::any_cast<engine::TerrainPayload>(scene->objects[0].components[0].payload).grid;
                std::vector<float> heights = grid.Heights();
                const float raise = 0.002f * static_cast<float>((x * 7 + z * 3) % 5);
                for (float& h : heights)
                    h = std::min(1.0f, h + raise);
                grid.SetHeights(std::move(heights));
                const std::string objects =
                    R"({"objects":[{"name":")" + name.substr(0, name.size() - 5) +
                    R"(","components":[{"type":"Terrain"},{"type":"HeightFieldCollider"}]}]})";
                ASSERT_TRUE(WriteTerrainTileFile(path, {TerrainTileKind::Regular, grid, objects, {}}, error))
                    << error;
            }
    }
};
} // namespace

TEST_F(StreamedStitchingTest, FlagsFollowTheTilesShownAndClearWhenATileReallyUnloads)
{
    StartManager();
    engine::SceneObject* truck = StartTruck(600);
    truck->Node().SetPosition({128, 0, 128});
    Settle();
    auto expectFlags = [&](int columns)
    {
        for (int z = 0; z < kTiles; ++z)
            for (int x = 0; x < kTiles; ++x)
            {
                SCOPED_TRACE(testing::Message() << "tile " << x << ", " << z);
                const bool shown = x < columns;
                EXPECT_EQ(StitchedBorder(Tile(x, z), StitchDirection::East), shown && x + 1 < columns);
                EXPECT_EQ(StitchedBorder(Tile(x, z), StitchDirection::West), shown && x > 0);
                EXPECT_EQ(StitchedBorder(Tile(x, z), StitchDirection::North), shown && z + 1 < kTiles);
                EXPECT_EQ(StitchedBorder(Tile(x, z), StitchDirection::South), shown && z > 0);
            }
    };
    expectFlags(kTiles);

    // Only the western half stays: the eastern tiles unload, and with them their stitching.
    truck->Node().SetPosition({-200, 0, 128});
    Settle();
    ASSERT_EQ(Tile(2, 1).m_regularLoadState, LoadState::Unloaded);
    expectFlags(2);

    // Back again: the reloaded tiles are stitched once more.
    truck->Node().SetPosition({128, 0, 128});
    Settle();
    expectFlags(kTiles);
}

TEST_F(StreamedStitchingTest, TheRecordIsFoundByTheTileNotByWhereItsTerrainStands)
{
    StartManager();
    StartTruck(600)->Node().SetPosition({128, 0, 128});
    Settle();
    // Every terrain one tile further east than its record says, as a stale origin would leave it.
    for (int z = 0; z < kTiles; ++z)
        for (int x = 0; x < kTiles; ++x)
        {
            TerrainScene& tile = Tile(x, z);
            tile.m_stitchedWestBorder = tile.m_stitchedEastBorder = false;
            engine::SceneObject* root = tile.m_terrainObj.Get();
            ASSERT_NE(root, nullptr);
            root->Node().SetPosition(root->Node().Position() + engine::Vector3{float(kTileSize), 0, 0});
        }
    Terrain* terrain = Tile(1, 1).m_terrainObj.Get()->GetComponent<Terrain>();
    // Without the record's note of its terrain, the coordinates in the terrain's name find it.
    Tile(1, 1).m_terrainObj = nullptr;
    EXPECT_TRUE(TerrainHelper::TryStitch(terrain, StitchDirection::East));
    EXPECT_TRUE(Tile(1, 1).m_stitchedEastBorder);
    EXPECT_TRUE(Tile(2, 1).m_stitchedWestBorder);
    EXPECT_FALSE(Tile(2, 1).m_stitchedEastBorder);
    EXPECT_FALSE(Tile(3, 1).m_stitchedWestBorder);
}

struct DriveCase
{
    const char* name;
    bool caching;
    float originThreshold; ///< 0: no floating origin
};

class StreamedStitchingDriveTest : public StreamedStitchingTest, public testing::WithParamInterface<DriveCase>
{
};

// Without caching every tile that goes really unloads and comes back from its file; with it, tiles
// and their stand-ins are kept and shown again; with the floating origin the world moves back under
// the truck every 60 m as well.
INSTANTIATE_TEST_SUITE_P(Streaming, StreamedStitchingDriveTest,
                         testing::Values(DriveCase{"Unloading", false, 0.0f},
                                         DriveCase{"Caching", true, 0.0f},
                                         DriveCase{"CachingAndShifting", true, 60.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(StreamedStitchingDriveTest, AfterEveryTileLoadOfADriveEveryShownSeamIsClosed)
{
    MisalignTileBorders();
    StartManager();
    // Regular scenes about two tiles round the truck, stand-ins further out.
    engine::SceneObject* truck = StartTruck(140, 400, GetParam().caching);
    if (GetParam().originThreshold > 0.0f)
        truck->AddComponent<FloatingPointFix>()->threshold = GetParam().originThreshold;
    int seamsWalked = 0, framesWithTiles = 0;
    Vector3Double lastOrigin = m_manager->GetOrigin();
    int shifts = 0;
    // Out along the southern row, back along the third, then diagonally across (unshifted).
    const std::vector<std::pair<Vector3Double, Vector3Double>> legs = {
        {{-40, 0, 40}, {300, 0, 40}}, {{300, 0, 170}, {-40, 0, 170}}, {{-40, 0, -40}, {300, 0, 300}}};
    for (const auto& [from, to] : legs)
        for (int step = 0; step <= 120; ++step)
        {
            const double t = step / 120.0;
            const Vector3Double at = from + (to - from) * t;
            truck->Node().SetPosition(static_cast<engine::Vector3>(at - m_manager->GetOrigin()));
            Advance(100);
            const int seams = WalkSeams();
            seamsWalked += seams;
            framesWithTiles += seams > 0;
            shifts += m_manager->GetOrigin().x != lastOrigin.x || m_manager->GetOrigin().z != lastOrigin.z;
            lastOrigin = m_manager->GetOrigin();
        }
    EXPECT_GT(framesWithTiles, 200);
    EXPECT_GT(seamsWalked, 500);
    EXPECT_GT(m_manager->SceneOperations(), 40); // tiles came and went along the way
    if (GetParam().originThreshold > 0.0f)
    {
        EXPECT_GT(shifts, 5);
    }
}

TEST(TileIndexTest, FindsTilesByCoordinatesAndFollowsANewListOfTiles)
{
    auto storageWith = [](int tiles)
    {
        auto storage = std::make_shared<TerrainSceneStorage>();
        for (int i = 0; i < tiles; ++i)
        {
            auto tile = std::make_shared<TerrainScene>();
            tile->m_scenePath = "world/" + tools::WorldGenerator::TileFileName(i, 7, "Regular");
            storage->m_terrainScenes.push_back(tile);
        }
        return storage;
    };
    TileIndex index;
    auto first = storageWith(3);
    EXPECT_EQ(index.Find(*first, {2, 7}), first->m_terrainScenes[2]);
    EXPECT_EQ(index.Find(*first, {3, 7}), nullptr);
    EXPECT_EQ(index.Find(*first, {2, 6}), nullptr);

    // Another list, even one that takes the freed list's place in memory, is indexed afresh.
    first.reset();
    auto second = storageWith(3);
    EXPECT_EQ(index.Find(*second, {1, 7}), second->m_terrainScenes[1]);
    second->m_terrainScenes.push_back(storageWith(5)->m_terrainScenes[4]);
    EXPECT_EQ(index.Find(*second, {4, 7}), second->m_terrainScenes[3]);
}
