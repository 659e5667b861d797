/*
 * Compares the tile index with a plain walk over the same list: whatever the walk finds, a query
 * must return too, in ascending list order. Queries may return extra tiles, so the test looks up
 * the expected ones and does not compare the lists. Sync has to run before the first query and
 * again when the list has grown, because the results are positions in that list.
 */
#include "world/streaming/TerrainScene.h"
#include "world/streaming/TerrainTileGrid.h"

#include <gtest/gtest.h>
#include <random>

using namespace Veldra;

namespace
{

// A size of 0 gives a tile that is a single point on the ground, which a query must still find.
std::shared_ptr<TerrainScene> TileAt(double minX, double minZ, double size)
{
    auto tile = std::make_shared<TerrainScene>();
    tile->m_bounds.SetMinMax({minX, 0, minZ}, {minX + size, 100, minZ + size});
    return tile;
}

/// Every tile whose rectangle overlaps the query, edges included, by walking them all.
std::vector<std::uint32_t> Walk(const std::vector<std::shared_ptr<TerrainScene>>& tiles, double minX, double minZ,
                                double maxX, double maxZ)
{
    std::vector<std::uint32_t> found;
    for (std::uint32_t i = 0; i < tiles.size(); ++i)
    {
        const Vector3Double lo = tiles[i]->m_bounds.min(), hi = tiles[i]->m_bounds.max();
        // The comparisons include equality, so rectangles that share only an edge or a corner
        // count as overlapping.
        if (lo.x <= maxX && hi.x >= minX && lo.z <= maxZ && hi.z >= minZ)
            found.push_back(i);
    }
    return found;
}

TEST(TerrainTileGridTest, CandidatesHoldEveryOverlappingTileInListOrder)
{
    // Mixed sizes, gaps, overlaps and a far outlier: the grid must still miss nothing.
    std::vector<std::shared_ptr<TerrainScene>> tiles;
    for (int z = 0; z < 6; ++z)
        for (int x = 0; x < 6; ++x)
            tiles.push_back(TileAt(x * 64.0, z * 64.0, 64));
    // The 36 regular tiles take positions 0 to 35. These three follow: one lying across many
    // others, one far away and one without area.
    tiles.push_back(TileAt(30, 30, 200));
    tiles.push_back(TileAt(-500, 9000, 8));
    tiles.push_back(TileAt(100, 100, 0));
    TerrainTileGrid grid;
    ASSERT_TRUE(grid.Sync(tiles));
    EXPECT_FALSE(grid.Sync(tiles)) << "an unchanged list is not indexed again";

    // The fixed seed repeats the same 500 queries, so a miss can be reproduced.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> coordinate(-600, 9100), extent(0, 300);
    for (int i = 0; i < 500; ++i)
    {
        const double x = coordinate(random), z = coordinate(random), w = extent(random), d = extent(random);
        std::vector<std::uint32_t> candidates;
        grid.Query(x, z, x + w, z + d, candidates);
        ASSERT_TRUE(std::is_sorted(candidates.begin(), candidates.end()));
        for (std::uint32_t expected : Walk(tiles, x, z, x + w, z + d))
            ASSERT_TRUE(std::binary_search(candidates.begin(), candidates.end(), expected))
                << "tile " << expected << " missed by the query at " << x << "," << z;
    }
    // Touching counts: the query that only shares tile (1,0)'s west edge still finds it.
    std::vector<std::uint32_t> edge;
    // A query without area at x = 64, the border of tiles 0 and 1; z = 10 lies inside the first
    // row.
    grid.Query(64, 10, 64, 10, edge);
    EXPECT_TRUE(std::binary_search(edge.begin(), edge.end(), 1u));
    EXPECT_EQ(grid.IndexOf(tiles[5].get()), 5);
    EXPECT_EQ(grid.IndexOf(nullptr), -1);

    // A list that grew is indexed again.
    tiles.push_back(TileAt(400, 400, 64));
    EXPECT_TRUE(grid.Sync(tiles));
    std::vector<std::uint32_t> added;
    // No other tile reaches this spot: the regular ones end at 384 and the large one at 230.
    grid.Query(420, 420, 421, 421, added);
    EXPECT_TRUE(std::binary_search(added.begin(), added.end(), std::uint32_t(tiles.size() - 1)));
}

} // namespace
