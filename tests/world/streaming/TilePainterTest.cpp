/*
 * Paints one flat tile with a straight road through it and checks where trees, grass and gravel
 * end up. Because ground and road are level, the distance from the line x = kRoadX alone decides
 * what each check expects. A last test has the world generator refuse a resolution that terrains
 * cannot use, before it writes anything.
 */
#include "tools/TilePainter.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/physics/Terrain.h"
#include "support/EngineTest.h"
#include "tools/GroundRules.h"
#include "tools/WorldGenerator.h"

#include <cmath>

namespace
{
using tools::GroundRules::kGrassClearance;
using tools::GroundRules::kTreeClearance;

class TilePainterTest : public testing_support::EngineTest
{
protected:
    /// A flat 256 m tile at 96 m (grass, below the snow line) with the road straight along z at
    /// x = kRoadX through it.
    engine::Terrain& FlatTile()
    {
        engine::SceneObject* object = Make("Terrain_0_0-Regular");
        auto* terrain = object->AddComponent<engine::Terrain>();
        engine::HeightGrid grid(33, {256, 320, 256});
        // A height of 0.3 on a 320 m range is 96 m, the same as the route's points, so the road
        // neither cuts into the ground nor floats above it.
        grid.SetHeights(std::vector<float>(33 * 33, 0.3f));
        terrain->SetGrid(grid);
        return *terrain;
    }
    static constexpr float kRoadX = 128.0f;
    // The route starts at z = -20 and ends at 280, beyond both ends of the 256 m tile, so no road
    // end falls inside it.
    std::vector<engine::Vector3> m_route{{kRoadX, 96, -20}, {kRoadX, 96, 100}, {kRoadX, 96, 280}};
};
} // namespace

TEST_F(TilePainterTest, PlantsTreesAndGrassButTheVergeIsClearedOffTheRoad)
{
    engine::Terrain& terrain = FlatTile();
    const tools::TilePainter painter(E(), m_route);
    std::string error;
    ASSERT_TRUE(painter.Paint(terrain, error)) << error;

    const engine::TerrainSurface& s = terrain.Surface();
    ASSERT_EQ(s.treePrototypes.size(), 1u) << "the verge's emptied prototypes are dropped";
    EXPECT_EQ(s.treePrototypes[0].name, tools::TilePainter::kForestTree);
    ASSERT_EQ(s.details.size(), 1u);
    EXPECT_EQ(s.details[0].prototype, tools::TilePainter::kForestGrass);

    int nearRoad = 0;
    for (const engine::TreeInstance& tree : s.trees)
    {
        // Tree positions are fractions of the tile, so they are scaled by its 256 m before the
        // distance is taken.
        const float fromRoad = std::fabs(tree.position.x * 256.0f - kRoadX);
        EXPECT_GE(fromRoad, kTreeClearance);
        // Counts trees in the 9 m next to the cleared strip. Without it, a painter that kept trees
        // much too far from the road would pass as well.
        nearRoad += fromRoad < kTreeClearance + 9.0f;
    }
    EXPECT_GT(s.trees.size(), 20u) << "a forest grows on flat grass";
    EXPECT_GT(nearRoad, 0) << "trees grow right up to the cleared strip";

    const int n = s.detailResolution;
    int grassy = 0;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
        {
            const int density = s.details[0].densities[static_cast<std::size_t>(j) * n + i];
            // Measures from the middle of the texel, hence the added half: with 64 texels, number
            // 32 is centred at 32.5 * 4 = 130 m, 2 m from the road.
            const float fromRoad = std::fabs((i + 0.5f) * 256.0f / n - kRoadX);
            if (fromRoad < kGrassClearance)
            {
                ASSERT_EQ(density, 0) << "grass on the road at texel " << i << ", " << j;
            }
            grassy += density > 0;
        }
    EXPECT_GT(grassy, n * n / 2);

    // Gravel on the road, grass beside it; every texel's weights make one whole.
    const engine::SplatMap& splat = s.splatMaps.at(0);
    // 128 / 256 is half the tile, so this is the middle column of the splat map.
    const int onRoad = static_cast<int>(kRoadX / 256.0f * s.splatResolution);
    EXPECT_GT(splat.At(onRoad, 10)[tools::GroundRules::Gravel], 0.9f);
    EXPECT_GT(splat.At(10, 10)[tools::GroundRules::Grass], 0.9f);
    for (const auto& w : splat.weights)
        ASSERT_NEAR(w[0] + w[1] + w[2] + w[3], 1.0f, 1e-4f);
}

TEST(WorldGeneratorSettingsTest, SettingsTheTerrainsCannotTakeAreRefusedWithTheirReport)
{
    testing_support::TempFolder folder;
    engine::LogCapture log;
    tools::WorldSettings settings;
    settings.tilesX = settings.tilesZ = 1;
    // 10 is not a power of two plus one, while 9 = 8 + 1 is. The size correction is treated as a
    // reason to refuse and not applied quietly, and its text must appear in both the error and the
    // log.
    settings.resolution = 10;
    std::string error;
    EXPECT_FALSE(tools::WorldGenerator(settings).Write(folder.Path() / "w", error));
    const std::string line = "Height map size must be power of 2 + 1 number! 10 was changed to 9.";
    EXPECT_EQ(error, "bad world settings: " + line);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "World settings: " + line), 1);
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "w")) << "nothing is written";
}
