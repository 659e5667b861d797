/*
 * Checks that a terrain's surface data stays in step with its grids when resolutions change. Each
 * test builds a terrain through the fixture, changes it with the setters, then reads the result
 * back through the const accessors. Rejected input is tested alongside accepted input, by return
 * value and, in two cases, by the logged message.
 */
#include "platform/engine/SceneObject.h"
#include "platform/engine/physics/Terrain.h"
#include "support/EngineTest.h"

namespace
{

using engine::Terrain;

class TerrainSurfaceTest : public testing_support::EngineTest
{
protected:
    // The resolution counts height samples per side, so 9 gives 81 samples but only 8 x 8 = 64
    // cells in the hole mask.
    Terrain* MakeTerrain(int resolution)
    {
        auto* terrain = Make("Terrain")->AddComponent<Terrain>();
        terrain->SetGrid(engine::HeightGrid(resolution, {64.0f, 20.0f, 64.0f}));
        return terrain;
    }
};

TEST_F(TerrainSurfaceTest, TheHoleMaskFollowsTheHeightmapAndANewResolutionKeepsTheWorldSize)
{
    Terrain* terrain = MakeTerrain(9);
    EXPECT_EQ(terrain->Surface().solid.size(), 64u);
    terrain->MutableSurface().solid[3] = 0;
    EXPECT_FALSE(terrain->IsSolid(3, 0));
    EXPECT_TRUE(terrain->IsSolid(-1, 0)) << "off the mask reads as ground";

    // The samples of 2.0 are clamped to 1.0. The mask is rebuilt as 16 x 16 = 256 solid cells, so
    // the hole made above is gone.
    EXPECT_TRUE(terrain->SetHeightmapResolution(17, std::vector<float>(17 * 17, 2.0f)));
    EXPECT_EQ(terrain->Size().x, 64.0f);
    EXPECT_EQ(terrain->Grid().GetHeight(5, 5), 1.0f) << "heights are clamped";
    EXPECT_EQ(terrain->Surface().solid, std::vector<std::uint8_t>(256, 1));
    EXPECT_FALSE(terrain->SetHeightmapResolution(1));
    EXPECT_EQ(terrain->Resolution(), 17);

    const std::uint64_t revision = terrain->Revision();
    // Resolution 5 needs 25 samples. With 7 the call still succeeds and changes the resolution,
    // but the heights are dropped.
    EXPECT_TRUE(terrain->SetHeightmapResolution(5, std::vector<float>(7, 0.5f)));
    EXPECT_GT(terrain->Revision(), revision);
    EXPECT_EQ(terrain->Grid().GetHeight(2, 2), 0.0f) << "a wrong count gives a flat grid";
    EXPECT_TRUE(m_log.Contains("Height grid: heights not replaced, expected 25 samples, got 7"));
}

TEST_F(TerrainSurfaceTest, SplatAndDetailGridsStartAfreshAndRefuseWrongSizes)
{
    Terrain* terrain = MakeTerrain(9);
    // Five layers do not fit in one splat map, so a second is made.
    terrain->SetLayers(std::vector<engine::TerrainLayer>(5));
    ASSERT_EQ(terrain->Surface().splatMaps.size(), 2u);
    terrain->SetSplatResolution(4);
    for (const engine::SplatMap& map : terrain->Surface().splatMaps)
        EXPECT_EQ(map.weights.size(), 16u);
    EXPECT_EQ(terrain->Surface().splatMaps[0].At(3, 3)[0], 1.0f) << "all weight on the first layer";
    EXPECT_EQ(terrain->Surface().splatMaps[1].At(3, 3)[0], 0.0f);
    EXPECT_FALSE(terrain->SetSplatResolution(0));

    terrain->SetDetailPrototypes({"Grass"});
    // The patch resolution of 200 is capped at 128.
    terrain->SetDetailResolution(4, 200);
    EXPECT_EQ(terrain->Surface().detailResolutionPerPatch, 128);
    // A write needs 4 x 4 = 16 densities and an existing prototype's index; here only 0 exists.
    EXPECT_TRUE(terrain->WriteDetailLayer(0, std::vector<int>(16, 3)));
    EXPECT_FALSE(terrain->WriteDetailLayer(0, std::vector<int>(15, 3)));
    EXPECT_FALSE(terrain->WriteDetailLayer(1, std::vector<int>(16, 3)));
    EXPECT_EQ(terrain->Surface().details[0].densities, std::vector<int>(16, 3));
    EXPECT_EQ(
        m_log.Count(
            engine::LogLevel::Warning,
            "Terrain::WriteDetailLayer: layer 0 with 15 densities does not fit the detail grid; nothing "
            "written"),
        1);
}

TEST_F(TerrainSurfaceTest, TreesSnapToTheHeightmapWhenAsked)
{
    Terrain* terrain = MakeTerrain(9);
    terrain->MutableGrid().SetHeights(std::vector<float>(81, 0.25f));
    terrain->SetTreeInstances({{{0.5f, 0.9f, 0.5f}, 0}}, false);
    EXPECT_EQ(terrain->Surface().trees[0].position.y, 0.9f);
    // Snapping replaces the given height of 0.9 with the heightmap's 0.25.
    terrain->SetTreeInstances({{{0.5f, 0.9f, 0.5f}, 0}}, true);
    EXPECT_FLOAT_EQ(terrain->Surface().trees[0].position.y, 0.25f);
}

} // namespace
