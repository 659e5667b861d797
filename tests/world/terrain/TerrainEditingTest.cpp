/*
 * Checks the terrain editing side of the library at two levels. The first tests need no scene:
 * they run the settings check and the height smoothing on plain values. The fixture tests then
 * place real terrain components in an engine scene, fill them with known data, call the static
 * TerrainHelper operations and compare the result with a copy taken beforehand. The terrain
 * smoothing test takes its expected heights from HeightMap, so it leans on the HeightMap tests
 * before it. Tests that loop over cases with a terrain for each destroy it at the end of the
 * round, because helpers such as Smooth look up their terrain in the scene.
 */
#include "platform/engine/SceneObject.h"
#include "platform/engine/physics/Terrain.h"
#include "support/EngineTest.h"
#include "world/terrain/HeightMap.h"
#include "world/terrain/TerrainHelper.h"
#include "world/terrain/WorldCreationSettings.h"

#include <array>
#include <cmath>
#include <numeric>
#include <random>
#include <tuple>

using namespace Veldra;
using engine::Terrain;
using engine::Vector3;

namespace
{

// Each case changes one field of otherwise default settings, so the report may hold only the lines
// for that field. This relies on the defaults passing the check themselves, which the next test
// confirms.
TEST(WorldCreationSettingsTest, CheckSettingsCorrectsResolutionsWithOneLinePerCorrection)
{
    struct Case
    {
        const char* what;
        // A pointer to member lets one table drive different integer fields: the loop writes and
        // reads the field through it on a fresh settings object.
        int VeldraDefaults::*field;
        int value;
        int corrected;
        const char* report;
    };
    using D = VeldraDefaults;
    for (const Case& c : {
             // Rounding goes to the nearest power of two, up or down: 3000 is 952 away from 2048
             // but 1096 away from 4096, so it drops to 2048. Height maps add one to the power, so
             // 1000 becomes 1024 + 1. Rounding runs before the upper limit, which is why 5000
             // gives two lines: first 4096, then 2048, with the second line starting from the
             // value the first one left.
             Case{"heightmap 1000", &D::m_heightmapResolution, 1000, 1025,
                  "Height map size must be power of 2 + 1 number! 1000 was changed to 1025.\n"},
             Case{"heightmap 1025 holds", &D::m_heightmapResolution, 1025, 1025, ""},
             Case{"control 3000: nearest power", &D::m_controlTextureResolution, 3000, 2048,
                  "Control texture resolution must be power of 2! 3000 was changed to 2048.\n"},
             Case{"control 4096: the limit", &D::m_controlTextureResolution, 4096, 2048,
                  "Control texture resolution must be <= 2048! 4096 was changed to 2048.\n"},
             Case{"control 5000: both", &D::m_controlTextureResolution, 5000, 2048,
                  "Control texture resolution must be power of 2! 5000 was changed to 4096.\n"
                  "Control texture resolution must be <= 2048! 4096 was changed to 2048.\n"},
             Case{"basemap 5000: both", &D::m_baseMapSize, 5000, 2048,
                  "Basemap size must be power of 2! 5000 was changed to 4096.\n"
                  "Basemap size must be <= 2048! 4096 was changed to 2048.\n"},
             Case{"detail 1000", &D::m_detailResolution, 1000, 1024,
                  "Detail map size must be power of 2! 1000 was changed to 1024.\n"},
             Case{"detail 0", &D::m_detailResolution, 0, 1,
                  "Detail map size must be power of 2! 0 was changed to 1.\n"},
             Case{"per patch 4", &D::m_detailResolutionPerPatch, 4, 8,
                  "Detail resolution per patch must be >= 8! 4 was changed to 8.\n"},
         })
    {
        SCOPED_TRACE(c.what);
        WorldCreationSettings settings;
        settings.m_veldraDefaults.*c.field = c.value;
        // The whole report is compared, so the wording, the order of the lines and the closing
        // line break all count.
        EXPECT_EQ(settings.CheckSettings(), c.report);
        EXPECT_EQ(settings.m_veldraDefaults.*c.field, c.corrected);
        // One call must reach the final value. If 5000 stopped at 4096 after the first call, this
        // second call would report the limit and fail.
        EXPECT_EQ(settings.CheckSettings(), "") << "a corrected setting holds";
    }
}

// Pins the starting values that other code may count on; changing a default on purpose means
// changing it here too. The closing check keeps the defaults within the rules of CheckSettings.
TEST(WorldCreationSettingsTest, FreshSettingsHoldTheirDefaults)
{
    WorldCreationSettings settings;
    EXPECT_EQ(settings.m_tileSize, 1024);
    EXPECT_EQ(settings.m_tileHeight, 1000.0f);
    EXPECT_EQ(settings.m_targetSizePreset, VeldraConstants::EnvironmentSizePreset::Large);
    EXPECT_EQ(settings.m_qualityPreset, VeldraConstants::EnvironmentTarget::Desktop);
    EXPECT_EQ(settings.m_xTiles, 1);
    EXPECT_EQ(settings.m_zTiles, 1);
    EXPECT_EQ(settings.m_seaLevel, 50.0f);
    EXPECT_TRUE(settings.m_autoSpawnBiome);
    EXPECT_EQ(settings.CheckSettings(), "");
}

TEST(HeightMapTest, SmoothFeedsUpdatedSamplesForwardAndClamps)
{
    // One raised sample in a 3 x 3 grid: each sample takes the mean of its neighbours in row order,
    // the ones already done in this pass included, edges reading themselves.
    HeightMap map(3, 3, {0, 0, 0, 0, 1, 0, 0, 0, 0});
    map.Smooth(1);
    // The centre shows the feed-forward: its upper and left neighbours already hold 0.25, its
    // right and lower ones still 0, so it becomes 0.5 / 4 = 0.125. A pass that read only the old
    // values would give 0 there. All the numbers are exact binary fractions, so they can be
    // compared without a tolerance.
    const std::vector<float> expected = {0,         0.25f,   0.0625f,   0.25f,     0.125f,
                                         0.046875f, 0.0625f, 0.046875f, 0.0234375f};
    EXPECT_EQ(map.Values(), expected);

    // By the same rule the first sample averages 3 and is cut to 1; the second then reads 3, 3, 3
    // and 1, a mean of 2.5, and is cut to 1 as well.
    HeightMap high(2, 1, {3.0f, 3.0f});
    high.Smooth(1);
    EXPECT_EQ(high.Values(), (std::vector<float>{1.0f, 1.0f})) << "the mean is clamped to 0..1";
}

TEST(HeightMapTest, SmoothMatchesASampleBySamplePassOnAnyShape)
{
    // The reference pass: one sample after another, exactly as the rule reads.
    auto reference = [](std::vector<float> v, int w, int d)
    {
        // Clamping the coordinates makes a border sample stand in for its missing neighbour. The
        // lambda reads v by reference, so it sees samples already written in this pass; reading
        // from a copy would turn this into a different filter.
        auto at = [&](int x, int z)
        { return v[static_cast<std::size_t>(std::clamp(z, 0, d - 1)) * w + std::clamp(x, 0, w - 1)]; };
        // The loop order is part of the rule, because each result feeds the samples after it. The
        // order of the four additions matters as well, since float sums round differently when
        // regrouped and the comparison below is exact.
        for (int z = 0; z < d; ++z)
            for (int x = 0; x < w; ++x)
                v[static_cast<std::size_t>(z) * w + x] = std::clamp(
                    (at(x, z - 1) + at(x, z + 1) + at(x + 1, z) + at(x - 1, z)) * 0.25f, 0.0f, 1.0f);
        return v;
    };
    // A fixed seed gives the same heights on every run with the same library, so a failure can be
    // repeated.
    std::mt19937 random(11);
    // The shapes cover a single sample whose four neighbours are all itself, narrow and odd sizes,
    // and a square one. The last range reaches from -0.5 to 1.5, so that the clamp has work to do
    // at both ends.
    for (auto [w, d, low, high] : {std::tuple{1, 1, 0.0f, 1.0f},
                                   {2, 7, 0.0f, 1.0f},
                                   {5, 4, 0.0f, 1.0f},
                                   {6, 9, 0.0f, 1.0f},
                                   {37, 13, 0.0f, 1.0f},
                                   {64, 64, 0.0f, 1.0f},
                                   {19, 23, -0.5f, 1.5f}})
    {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(d));
        std::uniform_real_distribution<float> height(low, high);
        std::vector<float> values(static_cast<std::size_t>(w) * d);
        for (float& v : values)
            v = height(random);
        HeightMap map(w, d, values);
        map.Smooth(2);
        // Two passes equal the reference applied to its own result. Equality is exact, so a faster
        // way of smoothing must also round like the plain loop.
        EXPECT_EQ(map.Values(), reference(reference(values, w, d), w, d));
    }
}

/// Terrains placed in a scene.
class TerrainEditingTest : public testing_support::EngineTest
{
protected:
    // The resolution counts samples per side, while size is the ground length in metres. The
    // height range is 100, so a stored height of 0.5 stands for 50 m. The terrain added last
    // becomes the current active one, which the smoothing tests depend on.
    Terrain* AddTerrain(const std::string& name, int resolution, float size = 512.0f)
    {
        auto* terrain = Make(name)->AddComponent<Terrain>();
        terrain->SetGrid(engine::HeightGrid(resolution, {size, 100.0f, size}));
        return terrain;
    }

    /// Heights from a smooth hill-and-valley pattern with an offset, so no sample is 0 or 1.
    static void Shape(Terrain& terrain)
    {
        // The wave stays within 0.2 to 0.8 and the ramp adds less than 0.1, so the samples lie
        // between 0.2 and 0.9. They are therefore clear of the clamp, and a zero after an edit can
        // only come from that edit.
        const int r = terrain.Resolution();
        std::vector<float> heights(static_cast<std::size_t>(r) * r);
        for (int z = 0; z < r; ++z)
            for (int x = 0; x < r; ++x)
                heights[static_cast<std::size_t>(z) * r + x] =
                    0.5f + 0.3f * std::sin(x * 0.05f) * std::cos(z * 0.031f) + 0.1f * x / r;
        terrain.MutableGrid().SetHeights(std::move(heights));
        terrain.MarkChanged();
    }
};

// Covers the two ways in which smoothing must leave heights exactly as they were: four equal
// neighbours average to the same value, and a pass count of zero or less runs no pass at all.
TEST_F(TerrainEditingTest, SmoothOnAFlatTerrainOrWithNoPassesChangesNothing)
{
    struct Case
    {
        const char* what;
        bool flat;
        int iterations;
    };
    for (const Case& c : {Case{"flat, one pass", true, 1}, Case{"flat, three passes", true, 3},
                          Case{"shaped, no pass", false, 0}, Case{"shaped, negative passes", false, -2}})
    {
        SCOPED_TRACE(c.what);
        Terrain* terrain = AddTerrain("T", 33);
        if (c.flat)
            terrain->MutableGrid().SetHeights(std::vector<float>(33 * 33, 0.3f));
        else
            Shape(*terrain);
        // This has to be a copy, because smoothing changes the terrain's own grid.
        const std::vector<float> before = terrain->Grid().Heights();
        TerrainHelper::Smooth(c.iterations);
        EXPECT_EQ(terrain->Grid().Heights(), before);
        // Removed at once, so that the terrain of the next case is the only one in the scene when
        // Smooth looks for the active one.
        E().DestroyImmediate(&terrain->Object());
    }
}

TEST_F(TerrainEditingTest, SmoothWorksOnTheCurrentActiveTerrainAndTheComponentUsesItsSetting)
{
    Terrain* older = AddTerrain("Older", 17);
    Terrain* current = AddTerrain("Current", 17);
    Shape(*older);
    Shape(*current);
    const std::vector<float> before = current->Grid().Heights();

    // Adding the helper deactivates its object, yet its methods can still be called directly, as
    // happens below.
    engine::SceneObject* tools = Make("Tools");
    auto* helper = tools->AddComponent<TerrainHelper>();
    EXPECT_FALSE(tools->ActiveSelf()) << "a helper left in a scene switches itself off";
    EXPECT_EQ(helper->m_smoothIterations, 1);
    helper->m_smoothIterations = 2;
    // Without an argument the component's own setting gives the number of passes, here 2 instead
    // of the default 1.
    helper->Smooth();

    // The same two passes on a bare HeightMap give the expected heights, so the terrain path must
    // add nothing of its own, such as extra rounding or rescaling.
    HeightMap expected(17, 17, before);
    expected.Smooth(2);
    EXPECT_EQ(current->Grid().Heights(), expected.Values());
    EXPECT_EQ(older->Grid().Heights(), before) << "only the current active terrain is smoothed";
}

// Unlike Smooth, Flatten is not limited to the current terrain. The two terrains differ in
// resolution, so each must be filled to its own sample count.
TEST_F(TerrainEditingTest, FlattenZeroesEveryEnabledTerrain)
{
    Terrain* a = AddTerrain("A", 9);
    Terrain* b = AddTerrain("B", 17);
    Shape(*a);
    Shape(*b);
    TerrainHelper::Flatten();
    for (Terrain* t : {a, b})
        for (float h : t->Grid().Heights())
            ASSERT_EQ(h, 0.0f) << t->Object().Name();
}

TEST_F(TerrainEditingTest, SetTerrainMaterialAsksFirstWhenGivenATitleAndTheAnswerIsNo)
{
    Terrain* a = AddTerrain("A", 9);
    Terrain* b = AddTerrain("B", 9);
    // With a title and a question the call needs a yes first. Here the answer is no, so the
    // template stays unset and one error is logged.
    TerrainHelper::SetTerrainMaterial("Rock Blend", "Set up", "Replace the material?");
    EXPECT_EQ(a->Surface().materialTemplate, "");
    EXPECT_EQ(m_log.Count(engine::LogLevel::Error, ""), 1);

    // With the name alone there is no question, and the material goes to both terrains, not just
    // to the current one.
    TerrainHelper::SetTerrainMaterial("Rock Blend");
    EXPECT_EQ(a->Surface().materialTemplate, "Rock Blend");
    EXPECT_EQ(b->Surface().materialTemplate, "Rock Blend");
}

// The cases refine, coarsen and shift the samples. Going from 513 to 1025 doubles 512 intervals,
// so every second new sample lands on an old one; from 65 to 66 no sample between the edges does,
// so all of those must be interpolated.
TEST_F(TerrainEditingTest, ResizeHeightmapKeepsCornersSizeAndContent)
{
    struct Case
    {
        int from, to;
    };
    for (const Case& c : {Case{513, 1025}, Case{129, 65}, Case{65, 66}})
    {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        Terrain* terrain = AddTerrain("T", c.from);
        Shape(*terrain);
        // Copies the whole grid, so the old heights can still be sampled after the terrain has
        // been resized.
        const engine::HeightGrid old = terrain->Grid();
        // The largest height step between neighbouring old samples bounds the resampling error.
        float step = 0.0f;
        // One double loop measures both directions: the first difference steps along x in row z,
        // the second swaps the indices and steps along z in column z.
        for (int z = 0; z < c.from; ++z)
            for (int x = 1; x < c.from; ++x)
                step = std::max({step, std::abs(old.GetHeight(x, z) - old.GetHeight(x - 1, z)),
                                 std::abs(old.GetHeight(z, x) - old.GetHeight(z, x - 1))});

        TerrainHelper::ResizeHeightmap(terrain, c.to);
        ASSERT_EQ(terrain->Resolution(), c.to);
        EXPECT_EQ(terrain->Size(), old.Size());
        // Corners must map to corners: the last new index is matched with the last old one,
        // whatever the two resolutions are.
        const int last = c.to - 1, oldLast = c.from - 1;
        for (auto [x, z] : {std::pair{0, 0}, {last, 0}, {0, last}, {last, last}})
            EXPECT_NEAR(terrain->Grid().GetHeight(x, z), old.GetHeight(x ? oldLast : 0, z ? oldLast : 0),
                        1e-5f);
        std::mt19937 random(7);
        std::uniform_real_distribution<float> along(0.0f, old.Size().x);
        for (int i = 0; i < 200; ++i)
        {
            // The step is a stored height between 0 and 1, while SampleHeight works in metres, so
            // the bound is scaled by the height range. A step of 0.01, for instance, would allow 1
            // m.
            const float x = along(random), z = along(random);
            ASSERT_NEAR(terrain->SampleHeight(x, z), old.SampleHeight(x, z), step * old.Size().y)
                << x << ", " << z;
        }
        E().DestroyImmediate(&terrain->Object());
    }
}

TEST_F(TerrainEditingTest, ResizeHeightmapCarriesHolesAndRefusesBadInput)
{
    Terrain* terrain = AddTerrain("T", 33);
    terrain->MutableSurface().solid[static_cast<std::size_t>(20) * 32 + 4] = 0; // cell (4, 20)
    // Read after the hole has been written, so that only the resize can account for the higher
    // numbers.
    const std::uint64_t revision = terrain->Revision(), surfaceRevision = terrain->SurfaceRevision();
    TerrainHelper::ResizeHeightmap(terrain, 65);
    EXPECT_GT(terrain->Revision(), revision) << "the collider and the renderer are told";
    EXPECT_GT(terrain->SurfaceRevision(), surfaceRevision);
    // Holes belong to the cells between samples, so 33 samples have 32 cells per side and 65 have
    // 64. Each old cell becomes a block of 2 x 2: cell (4, 20) turns into x 8 to 9 and z 40 to 41.
    // That makes four holes in all, and (10, 40) is the first solid cell beside them.
    ASSERT_EQ(terrain->HolesResolution(), 64);
    EXPECT_FALSE(terrain->IsSolid(8, 40));
    EXPECT_FALSE(terrain->IsSolid(9, 41));
    EXPECT_TRUE(terrain->IsSolid(10, 40));
    EXPECT_EQ(std::count(terrain->Surface().solid.begin(), terrain->Surface().solid.end(), 0), 4);

    // A resolution below 2 leaves no interval between samples. Both bad calls must return with the
    // terrain still at 65 and leave one warning each.
    TerrainHelper::ResizeHeightmap(terrain, 1);
    TerrainHelper::ResizeHeightmap(nullptr, 65);
    EXPECT_EQ(terrain->Resolution(), 65);
    EXPECT_EQ(m_log.Count(engine::LogLevel::Warning,
                          "TerrainHelper.ResizeHeightmap: resolution 1 is below 2; nothing changed"),
              1);
    EXPECT_EQ(
        m_log.Count(engine::LogLevel::Warning, "TerrainHelper.ResizeHeightmap: no terrain; nothing changed"),
        1);
}

TEST_F(TerrainEditingTest, ResizedSplatWeightsStillSumToOneAndKeepTheirCorners)
{
    Terrain* terrain = AddTerrain("T", 33);
    // A splat map holds four layers, so six layers need two maps, and the last two channels of the
    // second map belong to no layer.
    terrain->SetLayers(std::vector<engine::TerrainLayer>(6, engine::TerrainLayer{"layer"}));
    terrain->SetSplatResolution(16);
    ASSERT_EQ(terrain->Surface().splatMaps.size(), 2u);
    std::mt19937 random(3);
    std::uniform_real_distribution<float> weight(0.0f, 1.0f);
    auto& maps = terrain->MutableSurface().splatMaps;
    for (std::size_t t = 0; t < maps[0].weights.size(); ++t)
    {
        // The two spare slots stay 0, and dividing by the sum makes the eight weights of a texel
        // add up to 1. Layer i goes to map i / 4, channel i % 4, so layer 5 is channel 1 of the
        // second map.
        std::array<float, 8> w{};
        for (int i = 0; i < 6; ++i)
            w[i] = weight(random);
        const float sum = std::accumulate(w.begin(), w.end(), 0.0f);
        for (int i = 0; i < 8; ++i)
            maps[i / 4].weights[t][i % 4] = w[i] / sum;
    }

    // Both rounds work on the same terrain: the first goes from 16 to 33, the second from that
    // result down to 7. The old map is copied again in each round.
    for (int target : {33, 7})
    {
        SCOPED_TRACE(target);
        const engine::SplatMap old = terrain->Surface().splatMaps[0];
        TerrainHelper::ResizeSplatmaps(terrain, target);
        const auto& resized = terrain->Surface().splatMaps;
        ASSERT_EQ(terrain->Surface().splatResolution, target);
        for (std::size_t t = 0; t < resized[0].weights.size(); ++t)
        {
            // The sum has to run over both maps, since one map alone holds only part of a texel's
            // weight.
            float sum = 0.0f;
            for (const auto& map : resized)
                sum += std::accumulate(map.weights[t].begin(), map.weights[t].end(), 0.0f);
            ASSERT_NEAR(sum, 1.0f, 1e-5f) << "texel " << t;
        }
        const int last = target - 1, oldLast = old.resolution - 1;
        for (int c = 0; c < 4; ++c)
        {
            EXPECT_NEAR(resized[0].At(0, 0)[c], old.At(0, 0)[c], 1e-5f);
            EXPECT_NEAR(resized[0].At(last, last)[c], old.At(oldLast, oldLast)[c], 1e-5f);
            EXPECT_NEAR(resized[0].At(last, 0)[c], old.At(oldLast, 0)[c], 1e-5f);
        }
    }
}

TEST_F(TerrainEditingTest, SplatMapsResizedToOneTexelTakeTheMiddleOfTheOldMap)
{
    // The corner-pinning scale divides by zero for a one-texel map.
    Terrain* terrain = AddTerrain("T", 33);
    terrain->SetLayers(std::vector<engine::TerrainLayer>(2, engine::TerrainLayer{"layer"}));
    terrain->SetSplatResolution(4);
    auto& weights = terrain->MutableSurface().splatMaps[0].weights;
    // The map is 4 texels wide, so t % 4 is the column: columns 0 and 1 belong to layer 0, columns
    // 2 and 3 to layer 1.
    for (std::size_t t = 0; t < weights.size(); ++t)
        weights[t] = {t % 4 < 2 ? 1.0f : 0.0f, t % 4 < 2 ? 0.0f : 1.0f, 0.0f, 0.0f}; // west half layer 0

    TerrainHelper::ResizeSplatmaps(terrain, 1);
    ASSERT_EQ(terrain->Surface().splatResolution, 1);
    // The middle of four columns lies at 1.5, halfway between the last column of layer 0 and the
    // first of layer 1, hence one half each. Taking a corner instead would give 1 and 0.
    const std::array<float, 4> middle = terrain->Surface().splatMaps[0].At(0, 0);
    EXPECT_FLOAT_EQ(middle[0], 0.5f);
    EXPECT_FLOAT_EQ(middle[1], 0.5f);
}

// Densities are whole numbers per cell and must be carried over as they are, neither blended nor
// shared out by area. Resolutions that are even multiples of each other keep the border at one
// half exactly between two cells, so any value other than 5, 3 or 0 is wrong.
TEST_F(TerrainEditingTest, ResizedDetailsKeepTheirDensities)
{
    struct Case
    {
        const char* what;
        int from, to, perPatch;
    };
    for (const Case& c : {Case{"new resolution per patch only", 32, 32, 16}, Case{"finer grid", 32, 64, 8},
                          Case{"coarser grid", 64, 16, 8}})
    {
        SCOPED_TRACE(c.what);
        Terrain* terrain = AddTerrain("T", 33);
        terrain->SetDetailPrototypes({"Grass", "Fern"});
        // Every case starts with 8 per patch, so the first case changes nothing but that number.
        terrain->SetDetailResolution(c.from, 8);
        // Grass fills the west half, fern one quarter (x and z below half).
        std::vector<int> grass(static_cast<std::size_t>(c.from) * c.from), fern(grass.size());
        for (int z = 0; z < c.from; ++z)
            for (int x = 0; x < c.from; ++x)
            {
                grass[static_cast<std::size_t>(z) * c.from + x] = x < c.from / 2 ? 5 : 0;
                fern[static_cast<std::size_t>(z) * c.from + x] = x < c.from / 2 && z < c.from / 2 ? 3 : 0;
            }
        terrain->WriteDetailLayer(0, grass);
        terrain->WriteDetailLayer(1, fern);

        TerrainHelper::ResizeTerrainDetails(terrain, c.to, c.perPatch);
        const engine::TerrainSurface& s = terrain->Surface();
        EXPECT_EQ(s.detailResolution, c.to);
        EXPECT_EQ(s.detailResolutionPerPatch, c.perPatch);
        // With an unchanged resolution the layers must come back identical, although the call
        // still has to apply the new patch size.
        if (c.from == c.to)
        {
            EXPECT_EQ(s.details[0].densities, grass);
            EXPECT_EQ(s.details[1].densities, fern);
        }
        for (int z = 0; z < c.to; ++z)
            for (int x = 0; x < c.to; ++x)
            {
                const std::size_t i = static_cast<std::size_t>(z) * c.to + x;
                ASSERT_EQ(s.details[0].densities[i], x < c.to / 2 ? 5 : 0) << x << ", " << z;
                ASSERT_EQ(s.details[1].densities[i], x < c.to / 2 && z < c.to / 2 ? 3 : 0) << x << ", " << z;
            }
        E().DestroyImmediate(&terrain->Object());
    }
}

} // namespace
