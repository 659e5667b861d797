/*
 * Builds small terrains side by side, stitches their edges through TerrainHelper, and checks the
 * resulting heights sample by sample. Heights are fractions of a 10 m range, and samples are
 * addressed by column x and row z, with row 0 at the tile's southern edge. Matching edge samples
 * of two neighbours are set to their mean if they are close enough, and a corner shared by more
 * tiles is averaged over those that fit. The tests also check which tiles count as neighbours,
 * that repeated or reordered stitching gives the same result, and that physics follows the new
 * heights.
 */
#include "platform/engine/SceneObject.h"
#include "platform/engine/physics/HeightFieldCollider.h"
#include "platform/engine/physics/PhysicsSystem.h"
#include "platform/engine/physics/Terrain.h"
#include "support/EngineTest.h"
#include "world/stitching/TerrainStitching.h"

#include <algorithm>
#include <functional>
#include <random>

using namespace Veldra;
using engine::Terrain;
using engine::Vector3;

namespace
{
constexpr int kResolution = 9; // 8 m between samples on a 64 m tile
constexpr float kTile = 64.0f;

class SeamStitchingTest : public testing_support::EngineTest
{
protected:
    /// A terrain of 9 x 9 samples over 64 m with a height range of 10 m, minimum corner at `corner`.
    Terrain* MakeTerrain(const std::string& name, Vector3 corner, std::function<float(int, int)> height,
                         int resolution = kResolution)
    {
        // The object's position is the terrain's minimum corner, so neighbours are placed by
        // adding kTile to x or z.
        engine::SceneObject* object = Make(name);
        object->Node().SetPosition(corner);
        auto* terrain = object->AddComponent<Terrain>();
        // The samples lie on both borders, so 9 of them make 8 intervals of 8 m, and the last
        // column of one tile coincides with column 0 of the next. A different resolution keeps the
        // 64 m size and only changes the spacing.
        engine::HeightGrid grid(resolution, {kTile, 10.0f, kTile});
        for (int z = 0; z < resolution; ++z)
            for (int x = 0; x < resolution; ++x)
                grid.SetHeight(x, z, height(x, z));
        terrain->SetGrid(std::move(grid));
        return terrain;
    }

    static std::function<float(int, int)> Flat(float h)
    {
        return [h](int, int) { return h; };
    }

    // Returns the stored fraction, not metres: 0.2 stands for 2 m.
    static float H(const Terrain* t, int x, int z) { return t->Grid().GetHeight(x, z); }
};

/// Small random heights around 0.5, close enough everywhere to be stitched.
std::function<float(int, int)> Bumpy(unsigned seed)
{
    // Shared, because the returned function outlives this call and may be copied. Each copy reads
    // the same table.
    auto heights = std::make_shared<std::vector<float>>();
    // A fixed seed gives the same heights on each call, which the test of stitching orders relies
    // on when it rebuilds its tiles.
    std::mt19937 random(seed);
    // Two samples differ by at most about 0.008, which stays below the 0.01 tolerance. Means of
    // such samples stay in the same band, so corners that were already stitched still fit.
    std::uniform_real_distribution<float> jitter(-0.004f, 0.004f);
    for (int i = 0; i < kResolution * kResolution; ++i)
        heights->push_back(0.5f + jitter(random));
    return [heights](int x, int z) { return (*heights)[std::size_t(z * kResolution + x)]; };
}
} // namespace

TEST_F(SeamStitchingTest, TilesEdgeToEdgeMeetAtTheMeanAndBlendInwardByTheExtraSeam)
{
    struct Case
    {
        int extraSeamSize;
        float innerEast; // column 1 of the eastern tile afterwards
    };
    // The seam becomes 0.2025; with two extra strips the first one inward moves half way to it.
    const Case cases[] = {{0, 0.205f}, {1, 0.205f}, {2, (0.205f + 0.2025f) / 2}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.extraSeamSize);
        // A fresh engine for each case, so tiles from the previous one cannot be found as
        // neighbours in the same place.
        MakeEngine();
        Terrain* west = MakeTerrain("West", {0, 0, 0}, Flat(0.2f));
        Terrain* east = MakeTerrain("East", {kTile, 0, 0}, Flat(0.205f));
        ASSERT_EQ(TerrainHelper::GetTerrainNeighbor(east, StitchDirection::West), west);
        EXPECT_TRUE(TerrainHelper::TryStitch(east, StitchDirection::West, c.extraSeamSize, 0.01f));
        for (int z = 0; z < kResolution; ++z)
        {
            // Both tiles are checked, since the seam closes only if each side receives the mean.
            EXPECT_FLOAT_EQ(H(east, 0, z), 0.2025f);
            EXPECT_FLOAT_EQ(H(west, kResolution - 1, z), 0.2025f);
            EXPECT_FLOAT_EQ(H(east, 1, z), c.innerEast);
            EXPECT_FLOAT_EQ(H(east, 3, z), 0.205f);
        }
    }
}

TEST_F(SeamStitchingTest, QuarterOffsetSeamAveragesOnlyTheOverlap)
{
    // The eastern tile lies 16 m (two samples) further north: its rows 0..6 face rows 2..8.
    Terrain* west = MakeTerrain("West", {0, 0, 0}, Flat(0.2f));
    // A quarter of 64 m is 16 m, a whole number of samples, so the rows still line up: eastern row
    // r faces western row r + 2.
    Terrain* east = MakeTerrain("East", {kTile, 0, kTile / 4}, Flat(0.206f));
    EXPECT_TRUE(TerrainHelper::TryStitch(east, StitchDirection::West));
    for (int row = 0; row < kResolution; ++row)
    {
        SCOPED_TRACE(row);
        // Eastern rows 7 and 8 and western rows 0 and 1 face nothing and keep their heights. The
        // others become (0.2 + 0.206) / 2 = 0.203.
        EXPECT_FLOAT_EQ(H(east, 0, row), row <= 6 ? 0.203f : 0.206f);
        EXPECT_FLOAT_EQ(H(west, kResolution - 1, row), row >= 2 ? 0.203f : 0.2f);
    }
}

TEST_F(SeamStitchingTest, EdgesTooDifferentCountAsStitchedButKeepTheirHeights)
{
    Terrain* west = MakeTerrain("West", {0, 0, 0}, Flat(0.2f));
    Terrain* east = MakeTerrain("East", {kTile, 0, 0}, Flat(0.212f)); // more than 0.01 apart everywhere
    const std::uint64_t before = east->Revision();
    // The result says that there was a neighbour to deal with, not that heights were changed. A
    // caller can treat the seam as done and need not try it again.
    EXPECT_TRUE(TerrainHelper::TryStitch(east, StitchDirection::West));
    // An unchanged revision shows that the grid was not even rewritten with equal values.
    EXPECT_EQ(east->Revision(), before);
    EXPECT_FLOAT_EQ(H(east, 0, 4), 0.212f);
    EXPECT_FLOAT_EQ(H(west, kResolution - 1, 4), 0.2f);
}

TEST_F(SeamStitchingTest, ACornerThatDoesNotFitIsLeftAlone)
{
    Terrain* west = MakeTerrain("West", {0, 0, 0}, Flat(0.2f));
    Terrain* east = MakeTerrain("East", {kTile, 0, 0}, Flat(0.204f));
    Terrain* fits = MakeTerrain("Fits", {0, 0, kTile}, Flat(0.206f));
    Terrain* apart = MakeTerrain("Apart", {kTile, 0, kTile}, Flat(0.5f)); // far above the rest
    EXPECT_TRUE(TerrainHelper::TryStitch(east, StitchDirection::West));
    // West and east have already met at 0.202, and both count in the mean next to 0.206, giving
    // about 0.20333. The tile at 0.5 is far outside the tolerance, so it neither moves nor pulls
    // the others up.
    const float corner = (0.202f + 0.202f + 0.206f) / 3;
    EXPECT_NEAR(H(west, kResolution - 1, kResolution - 1), corner, 1e-6f);
    EXPECT_NEAR(H(east, 0, kResolution - 1), corner, 1e-6f);
    EXPECT_NEAR(H(fits, kResolution - 1, 0), corner, 1e-6f);
    EXPECT_FLOAT_EQ(H(apart, 0, 0), 0.5f);
    EXPECT_FLOAT_EQ(H(east, 0, 0), 0.202f) << "the seam's other end has no third tile";
}

TEST_F(SeamStitchingTest, OnlyTilesSharingAWholeEdgeAreNeighbours)
{
    Terrain* middle = MakeTerrain("Middle", {0, 0, 0}, Flat(0.2f));
    // Touches the middle tile at a single point, which must not make it a northern or an eastern
    // neighbour.
    MakeTerrain("Diagonal", {kTile, 0, kTile}, Flat(0.2f));
    // Leaves a gap of 1 m to the west, since its eastern edge lies at x = -1.
    MakeTerrain("Apart", {-kTile - 1, 0, 0}, Flat(0.2f));
    MakeTerrain("Stand-in", {0, 0, kTile}, Flat(0.2f), 3); // another resolution: no common samples
    for (StitchDirection d :
         {StitchDirection::North, StitchDirection::South, StitchDirection::West, StitchDirection::East})
    {
        SCOPED_TRACE(int(d));
        EXPECT_EQ(TerrainHelper::GetTerrainNeighbor(middle, d), nullptr);
        EXPECT_FALSE(TerrainHelper::TryStitch(middle, d));
    }
    // A null terrain is accepted and simply has no neighbour, so callers need no check of their
    // own.
    EXPECT_EQ(TerrainHelper::GetTerrainNeighbor(nullptr, StitchDirection::North), nullptr);
    EXPECT_FALSE(TerrainHelper::TryStitch(nullptr, StitchDirection::North));

    // Streamed tiles are matched by their grid coordinates: a diagonal tile is no neighbour, and
    // an edge that a shifted origin left a little apart still is one.
    Terrain* tile = MakeTerrain("Terrain_4_4-Regular", {1000.0f, 0, 1000.0f}, Flat(0.2f));
    MakeTerrain("Terrain_5_5-Regular", {1000.0f + kTile, 0, 1000.0f + kTile}, Flat(0.2f));
    // Placed 1 mm too far north. Comparing positions exactly would miss it, but the names still
    // match.
    Terrain* north = MakeTerrain("Terrain_4_5-Regular", {1000.0f, 0, 1000.0f + kTile + 0.001f}, Flat(0.2f));
    EXPECT_EQ(TerrainHelper::GetTerrainNeighbor(tile, StitchDirection::North), north);
    EXPECT_EQ(TerrainHelper::GetTerrainNeighbor(tile, StitchDirection::East), nullptr);
    // The relation must hold from both sides, or a seam would depend on which tile asks.
    EXPECT_EQ(TerrainHelper::GetTerrainNeighbor(north, StitchDirection::South), tile);
}

TEST_F(SeamStitchingTest, StitchingTwiceChangesNothingMore)
{
    Terrain* west = MakeTerrain("West", {0, 0, 0}, Bumpy(1));
    Terrain* east = MakeTerrain("East", {kTile, 0, 0}, Bumpy(2));
    // The first pass uses two extra strips so that inner columns move as well, and the comparison
    // below covers more than the edge.
    EXPECT_TRUE(TerrainHelper::TryStitch(east, StitchDirection::West, 2, 0.01f));
    const std::vector<float> westAfter = west->Grid().Heights(), eastAfter = east->Grid().Heights();
    const std::uint64_t westRevision = west->Revision(), eastRevision = east->Revision();
    // Repeated from each side in turn. Both calls still return true although nothing is left to
    // do.
    EXPECT_TRUE(TerrainHelper::TryStitch(east, StitchDirection::West, 1, 0.01f));
    EXPECT_TRUE(TerrainHelper::TryStitch(west, StitchDirection::East, 1, 0.01f));
    EXPECT_EQ(west->Grid().Heights(), westAfter);
    EXPECT_EQ(east->Grid().Heights(), eastAfter);
    // Nothing changed, so the collider and the drawn mesh were left alone.
    EXPECT_EQ(west->Revision(), westRevision);
    EXPECT_EQ(east->Revision(), eastRevision);
}

TEST_F(SeamStitchingTest, FourTilesMeetAtOneCornerWhateverTheOrder)
{
    struct Stitch
    {
        int tile;
        StitchDirection direction;
    };
    // Tiles 0 (south-west), 1 (south-east), 2 (north-west), 3 (north-east).
    const std::vector<Stitch> seams = {{0, StitchDirection::East},
                                       {0, StitchDirection::North},
                                       {3, StitchDirection::West},
                                       {3, StitchDirection::South}};
    // Must start in ascending order, because next_permutation returns false after the last
    // arrangement and would skip those before its starting point.
    std::vector<int> order = {0, 1, 2, 3};
    std::vector<std::vector<float>> first;
    int orders = 0;
    do
    {
        SCOPED_TRACE(orders);
        MakeEngine();
        Terrain* t[4] = {MakeTerrain("SW", {0, 0, 0}, Bumpy(1)), MakeTerrain("SE", {kTile, 0, 0}, Bumpy(2)),
                         MakeTerrain("NW", {0, 0, kTile}, Bumpy(3)),
                         MakeTerrain("NE", {kTile, 0, kTile}, Bumpy(4))};
        // Taken before any stitching, as the original corners are overwritten afterwards. The
        // target is their equal mean. Averaging two corners at a time would give the tiles
        // stitched later more weight and make the result depend on the order.
        const float cornerMean = (H(t[0], 8, 8) + H(t[1], 0, 8) + H(t[2], 8, 0) + H(t[3], 0, 0)) / 4;
        for (int i : order)
            EXPECT_TRUE(TerrainHelper::TryStitch(t[seams[i].tile], seams[i].direction));

        // Every seam closes, the shared corner included, at the mean of the four corners.
        const int last = kResolution - 1;
        // Compared exactly, because both sides of a seam have to hold the same value. Even a
        // rounding difference would leave a tiny step.
        for (int i = 0; i <= last; ++i)
        {
            EXPECT_EQ(H(t[0], last, i), H(t[1], 0, i));
            EXPECT_EQ(H(t[2], last, i), H(t[3], 0, i));
            EXPECT_EQ(H(t[0], i, last), H(t[2], i, 0));
            EXPECT_EQ(H(t[1], i, last), H(t[3], i, 0));
        }
        EXPECT_NEAR(H(t[3], 0, 0), cornerMean, 1e-6f);
        std::vector<std::vector<float>> grids;
        for (Terrain* terrain : t)
            grids.push_back(terrain->Grid().Heights());
        // The first order serves as the reference for the rest. Here a tolerance is needed, since
        // summing in another order may round differently.
        if (first.empty())
            first = grids;
        for (std::size_t g = 0; g < grids.size(); ++g)
            for (std::size_t s = 0; s < grids[g].size(); ++s)
                EXPECT_NEAR(grids[g][s], first[g][s], 1e-6f) << "tile " << g << " sample " << s;
        ++orders;
    } while (std::next_permutation(order.begin(), order.end()));
    // Four seams have 4! = 24 orders, so this confirms that the loop went through all of them.
    EXPECT_EQ(orders, 24);
}

TEST_F(SeamStitchingTest, TheColliderTakesTheStitchedHeightsWithoutANewBody)
{
    Terrain* west = MakeTerrain("West", {0, 0, 0}, Flat(0.2f));
    Terrain* east = MakeTerrain("East", {kTile, 0, 0}, Flat(0.206f));
    // The colliders exist before the stitching, so they start with the old heights and have to be
    // updated.
    auto* collider = east->Object().AddComponent<engine::HeightFieldCollider>();
    west->Object().AddComponent<engine::HeightFieldCollider>();
    const engine::BodyId body = collider->Body();
    ASSERT_TRUE(body.IsSet());
    EXPECT_TRUE(TerrainHelper::TryStitch(east, StitchDirection::West));
    // The same body means that its id stays valid for whatever holds it while the heights change.
    EXPECT_EQ(collider->Body(), body);

    engine::PhysicsSystem& physics = engine::PhysicsSystem::Of(E());
    // Cast 1 cm inside the eastern tile, so the hit belongs to its collider alone, yet close
    // enough to the edge that the slope towards column 1 adds next to nothing.
    const auto hit = physics.Raycast({kTile + 0.01f, 50, 32}, {0, -1, 0}, 100);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider.Get(), collider);
    EXPECT_NEAR(hit->point.y, 2.03f, 0.01f); // 0.203 of the 10 m range, was 2.06
}

TEST_F(SeamStitchingTest, NeighboursAreRegisteredByExactEdges)
{
    Terrain* a = MakeTerrain("A", {0, 0, 0}, Flat(0.2f));
    Terrain* b = MakeTerrain("B", {kTile, 0, 0}, Flat(0.2f));
    Terrain* c = MakeTerrain("C", {0, 0, kTile}, Flat(0.2f));
    // Begins at x = 192 while B ends at 128, so a whole tile is missing between them and neither
    // may register the other.
    Terrain* far = MakeTerrain("Far", {3 * kTile, 0, 0}, Flat(0.2f));
    // Takes no arguments and links the terrains it finds, so all four must exist before the call.
    TerrainHelper::Stitch();
    EXPECT_EQ(a->RightNeighbour(), b);
    EXPECT_EQ(b->LeftNeighbour(), a);
    // The terrain whose far edge meets this one's near z edge is passed as "top".
    EXPECT_EQ(c->TopNeighbour(), a);
    EXPECT_EQ(a->BottomNeighbour(), c);
    // Sides without a matching edge stay null.
    EXPECT_EQ(a->LeftNeighbour(), nullptr);
    EXPECT_EQ(far->LeftNeighbour(), nullptr);
    EXPECT_EQ(b->RightNeighbour(), nullptr);
}
