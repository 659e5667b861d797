/*
 * Round-trip and refusal tests for the tile surface codec. Sample() builds one small surface that
 * touches each stored kind of content, and both tests start from it. The first encodes and decodes
 * it, then compares field by field within the rounding that packing causes. The second damages a
 * fresh sample, or the packed bytes, and expects an empty result plus an exact reason or a known
 * beginning of one in the shared error string.
 */
#include "world/streaming/TileSurfaceCodec.h"

#include <gtest/gtest.h>

using namespace Veldra;

namespace
{
/// Five layers (two splat maps, the second half empty), two detail layers and two kinds of tree.
engine::TerrainSurface Sample()
{
    engine::TerrainSurface s;
    for (const char* texture : {"rock", "grass", "snow", "gravel", "mud"})
        s.layers.push_back({texture, 8.0f, 4.0f});
    s.splatResolution = 3;
    for (int m = 0; m < 2; ++m)
    {
        engine::SplatMap map{3, std::vector<std::array<float, 4>>(9)};
        // In the first map the weights of a texel add up to 1, for example 0.3 + 0.2 + 0.5 at i =
        // 3. In the second, texel 4 alone has any weight.
        for (int i = 0; i < 9; ++i)
            map.weights[static_cast<std::size_t>(i)] =
                m == 0 ? std::array<float, 4>{0.1f * i, 0.2f, 0.8f - 0.1f * i, 0.0f}
                       : std::array<float, 4>{i == 4 ? 1.0f : 0.0f, 0, 0, 0};
        s.splatMaps.push_back(map);
    }
    s.detailResolution = 2;
    s.detailResolutionPerPatch = 16;
    // Four densities fill the 2 x 2 detail grid. 255 is the largest density the encoder accepts.
    s.details = {{"grass", {0, 1, 2, 255}}, {"flowers", {3, 0, 0, 1}}};
    s.treePrototypes = {{"pine"}, {"birch"}};
    s.trees = {{{0.0f, 0.5f, 1.0f}, 1, 0.8f, 1.3f}, {{0.123f, 0.9f, 0.456f}, 0, 1.0f, 0.7f}};
    return s;
}
} // namespace

TEST(TileSurfaceCodecTest, KeepsLayersWeightsDetailsAndTreesWithinTheirSteps)
{
    const engine::TerrainSurface in = Sample();
    std::string error;
    const auto packed = EncodeTileSurface(in, error);
    ASSERT_TRUE(packed) << error;
    const auto out = DecodeTileSurface(packed->data(), packed->size(), error);
    ASSERT_TRUE(out) << error;

    ASSERT_EQ(out->layers.size(), 5u);
    EXPECT_EQ(out->layers[4].texture, "mud");
    EXPECT_EQ(out->layers[4].tileSizeZ, 4.0f);
    ASSERT_EQ(out->splatMaps.size(), 2u);
    EXPECT_EQ(out->splatResolution, 3);
    for (int m = 0; m < 2; ++m)
        for (int i = 0; i < 9; ++i)
        {
            const auto& a = in.splatMaps[m].weights[i];
            const auto& b = out->splatMaps[m].weights[i];
            float sum = 0.0f;
            for (int c = 0; c < 4; ++c)
            {
                EXPECT_NEAR(a[c], b[c], 1.0f / 255) << "map " << m << " texel " << i;
                sum += b[c];
            }
            if (m == 0)
            {
                // The second map is left out of this check because eight of its nine texels sum to
                // 0.
                EXPECT_NEAR(sum, 1.0f, 1e-5f) << "the bytes of a whole blend sum to 255";
            }
        }
    EXPECT_EQ(out->detailResolution, 2);
    EXPECT_EQ(out->detailResolutionPerPatch, 16);
    ASSERT_EQ(out->details.size(), 2u);
    EXPECT_EQ(out->details[0].densities, in.details[0].densities);
    EXPECT_EQ(out->details[1].prototype, "flowers");
    ASSERT_EQ(out->treePrototypes.size(), 2u);
    EXPECT_EQ(out->treePrototypes[1].name, "birch");
    ASSERT_EQ(out->trees.size(), 2u);
    for (std::size_t t = 0; t < 2; ++t)
    {
        EXPECT_EQ(out->trees[t].prototypeIndex, in.trees[t].prototypeIndex);
        // An error of one full step of 1/65535 on all three axes has a length of about 1.73 steps,
        // so the bound of 2 steps covers it.
        EXPECT_NEAR((out->trees[t].position - in.trees[t].position).Magnitude(), 0.0f, 2.0f / 65535);
        EXPECT_NEAR(out->trees[t].heightScale, in.trees[t].heightScale, 0.005f);
        EXPECT_NEAR(out->trees[t].widthScale, in.trees[t].widthScale, 0.005f);
    }

    // A surface with no content still has to encode and decode successfully, since an empty
    // optional would mean failure.
    const engine::TerrainSurface empty;
    const auto bare = EncodeTileSurface(empty, error);
    ASSERT_TRUE(bare) << error;
    const auto none = DecodeTileSurface(bare->data(), bare->size(), error);
    ASSERT_TRUE(none) << error;
    EXPECT_TRUE(none->layers.empty() && none->details.empty() && none->trees.empty());
}

TEST(TileSurfaceCodecTest, RefusesWhatItCannotStoreAndWhatDoesNotDecode)
{
    struct Case
    {
        const char* what;
        // A lambda without captures converts to this plain function pointer, so each case can
        // carry its own damage.
        void (*damage)(engine::TerrainSurface&);
        const char* reason;
    };
    for (const Case& c :
         {
             // Each case breaks one rule of an otherwise valid sample. With two prototypes the
             // valid tree indices are 0 and 1, so 2 is the first bad one, and pop_back leaves 8
             // weights where 3 x 3 texels need 9.
             Case{"density", [](auto& s) { s.details[0].densities[1] = 300; },
                  "detail layer \"grass\" is not the detail grid of densities 0 .. 255"},
             Case{"tree prototype", [](auto& s) { s.trees[0].prototypeIndex = 2; },
                  "a tree of prototype 2 that does not exist"},
             Case{"tree scale", [](auto& s) { s.trees[1].heightScale = 3.0f; },
                  "a tree off the terrain or scaled outside 0 .. 2.55"},
             Case{"splat size", [](auto& s) { s.splatMaps[1].weights.pop_back(); },
                  "the splat maps do not match the layers and the splat resolution"},
         })
    {
        SCOPED_TRACE(c.what);
        engine::TerrainSurface s = Sample();
        c.damage(s);
        std::string error;
        EXPECT_FALSE(EncodeTileSurface(s, error));
        EXPECT_EQ(error, c.reason);
    }

    std::string error;
    std::vector<unsigned char> packed = *EncodeTileSurface(Sample(), error);
    // Cutting the tail leaves the announced length intact, so the failure shows up while
    // inflating.
    EXPECT_FALSE(DecodeTileSurface(packed.data(), packed.size() - 3, error));
    // rfind with position 0 matches at the start or not at all, which makes this a prefix test
    // that leaves the numbers in the message open.
    EXPECT_EQ(error.rfind("corrupt surface: does not inflate to", 0), 0u) << error;
    EXPECT_FALSE(DecodeTileSurface(packed.data(), 2, error));
    EXPECT_EQ(error, "corrupt surface: no length");
    packed[3] = 0x7f; // announces 2 GiB
    // The compressed bytes are whole here and the length alone is changed, so the refusal must
    // name the announced length.
    EXPECT_FALSE(DecodeTileSurface(packed.data(), packed.size(), error));
    EXPECT_EQ(error.rfind("corrupt surface: announces", 0), 0u) << error;
}
