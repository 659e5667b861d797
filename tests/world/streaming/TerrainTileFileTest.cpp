/*
 * Checks tile files from writer to engine: a small impostor tile is written to a temporary folder,
 * loaded as a scene, and then damaged one way at a time to see each refusal. Further tests compare
 * whole worlds from the generator and run the height codec without any file. Heights are stored in
 * 16-bit steps and splat weights more coarsely, so most comparisons with source values allow for
 * rounding. The format has to be registered before the engine can load a tile, which the fixture
 * does first.
 */
#include "world/streaming/TerrainTileFile.h"

#include "platform/engine/physics/Terrain.h"
#include "platform/engine/physics/TerrainPayload.h"
#include "support/EngineTest.h"
#include "tools/WorldGenerator.h"
#include "world/streaming/TileHeightCodec.h"

#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <zlib.h>

using namespace Veldra;

namespace
{
// Binary mode keeps the bytes as stored; translated line ends would shift the offsets that the
// damage cases write to.
std::vector<unsigned char> ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::filesystem::path& path, const std::vector<unsigned char>& bytes)
{
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // loader opens it.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Reads four bytes, lowest first: 01 02 00 00 gives 1 + 2 * 256 = 513. The top byte is made
// unsigned before the shift because 24 places could otherwise reach the sign bit of an int. The
// caller must make sure that four bytes exist at the offset.
std::uint32_t U32At(const std::vector<unsigned char>& b, std::size_t at)
{
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t{b[at + 3]} << 24);
}

/// The surface section starts with its inflated length, after the heights.
std::size_t SurfaceStart(const std::vector<unsigned char>& b)
{
    // Header offset 40 holds the byte length of the packed heights, so skipping the header and
    // that many bytes lands on the surface.
    return TerrainTileHeader::kSize + U32At(b, 40);
}
std::uint32_t SurfaceInflatedLength(const std::vector<unsigned char>& b)
{
    return U32At(b, SurfaceStart(b));
}

/// Announces one byte more than the surface inflates to, with a checksum that matches again: only
/// the surface's own checks can find it.
void DamageSurface(std::vector<unsigned char>& b)
{
    // The length is stored lowest byte first, so raising this byte by one raises the whole length
    // by one as long as the byte is below 255.
    ++b[SurfaceStart(b)];
    // The checksum covers only what follows the header. Without this new value the loader would
    // stop at a checksum mismatch and never reach the surface.
    const uLong crc = crc32(crc32(0L, Z_NULL, 0), b.data() + TerrainTileHeader::kSize,
                            static_cast<uInt>(b.size() - TerrainTileHeader::kSize));
    // Stores the checksum lowest byte first in header bytes 36 to 39.
    for (int i = 0; i < 4; ++i)
        b[36 + static_cast<std::size_t>(i)] = static_cast<unsigned char>(crc >> (8 * i));
}

class TerrainTileFileTest : public testing_support::EngineTest
{
protected:
    TerrainTileFileTest()
    {
        RegisterTerrainTileFormat();
        engine::HeightGrid grid(3, {64, 10, 64});
        // Nine samples for a 3 x 3 grid, row by row with x running fastest: index 1 is (1, 0) with
        // 0.5 and index 8 is (2, 2) with 0.4, the two that the load test reads back.
        grid.SetHeights({0.0f, 0.5f, 1.0f, 0.25f, 0.75f, 0.1f, 0.2f, 0.3f, 0.4f});
        engine::TerrainSurface surface;
        surface.layers = {{"rock", 12.0f, 12.0f}, {"snow", 16.0f, 16.0f}};
        surface.splatResolution = 2;
        // Four texels for a 2 x 2 map, each with weights that add up to 1.
        surface.splatMaps = {{2, {{0.25f, 0.75f, 0, 0}, {1, 0, 0, 0}, {0, 1, 0, 0}, {0.5f, 0.5f, 0, 0}}}};
        surface.details = {{"grass", {0, 1, 2, 3}}};
        surface.detailResolution = 2;
        surface.detailResolutionPerPatch = 8;
        surface.treePrototypes = {{"pine"}};
        surface.trees = {{{0.5f, 0.3f, 0.25f}, 0, 0.9f, 1.2f}};
        TerrainTileContent content{
            TerrainTileKind::Impostor, grid,
            R"({"objects":[{"name":"Terrain_1_2-Impostor","components":[{"type":"Terrain"}],
                                   "children":[{"name":"Marker","position":[1,2,3]}]}]})",
            surface};
        std::string error;
        // A constructor cannot use ASSERT, which returns from the function, so a failed write is
        // recorded here and the test body still runs.
        EXPECT_TRUE(WriteTerrainTileFile(m_path, content, error)) << error;
    }
    // Built from the base class's folder, which exists before this member and before the
    // constructor body that writes to the path.
    std::filesystem::path m_path = m_folder.Path() / "Terrain_1_2-Impostor.tile";
};
} // namespace

TEST_F(TerrainTileFileTest, LoadsAsASceneWithItsTerrainAndMarkers)
{
    engine::SceneLoadHandle load = E().Scenes().LoadAdditiveAsync(m_path.string());
    // One engine step is enough to finish the load; the handle is not asked for a result before
    // it.
    E().Step();
    ASSERT_TRUE(load.Succeeded()) << load.Error();
    EXPECT_EQ(load.Scene().Name(), "Terrain_1_2-Impostor");
    engine::SceneObject* root = E().FindObject("Terrain_1_2-Impostor");
    ASSERT_NE(root, nullptr);
    auto* terrain = root->GetComponent<engine::Terrain>();
    ASSERT_NE(terrain, nullptr);
    EXPECT_EQ(terrain->Resolution(), 3);
    EXPECT_EQ(terrain->Size(), (engine::Vector3{64, 10, 64}));
    // Allows one 16-bit step, 1/65535, between the height written and the height read.
    EXPECT_NEAR(terrain->Grid().GetHeight(1, 0), 0.5f, 1.0f / 65535);
    EXPECT_NEAR(terrain->Grid().GetHeight(2, 2), 0.4f, 1.0f / 65535);
    EXPECT_NE(E().FindObject("Marker"), nullptr);
    // The surface came with it.
    const engine::TerrainSurface& surface = terrain->Surface();
    ASSERT_EQ(surface.layers.size(), 2u);
    EXPECT_EQ(surface.layers[1].texture, "snow");
    // Half an 8-bit step: 0.75 * 255 = 191.25 is kept as 191, which reads back as about 0.749.
    EXPECT_NEAR(surface.splatMaps.at(0).At(0, 0)[1], 0.75f, 0.5f / 255);
    EXPECT_EQ(surface.details.at(0).densities, (std::vector<int>{0, 1, 2, 3}));
    ASSERT_EQ(surface.trees.size(), 1u);
    EXPECT_NEAR(surface.trees[0].heightScale, 1.2f, 0.005f);
    // Three samples a side enclose two cells a side, so the mask has 2 * 2 = 4 entries although
    // the fixture never set one.
    EXPECT_EQ(surface.solid.size(), 4u) << "the hole mask fits the heightmap: all ground";
}

TEST_F(TerrainTileFileTest, BadFilesFailWithOneLineNamingTheFileAndTheReason)
{
    const std::vector<unsigned char> good = ReadBytes(m_path);
    // The expected lengths come from the file just read, because the packed size depends on the
    // compression. Cutting or adding bytes leaves the announced length alone and changes only the
    // count that follows the header. These strings must outlive the table, which keeps plain
    // pointers into them.
    const std::string announced = "data length " + std::to_string(good.size() - TerrainTileHeader::kSize);
    const std::string shorter = announced + " but " +
                                std::to_string(good.size() - TerrainTileHeader::kSize - 5) +
                                " bytes follow the header";
    const std::string longer = announced + " but " +
                               std::to_string(good.size() - TerrainTileHeader::kSize + 1) +
                               " bytes follow the header";
    const std::string corruptSurface =
        "corrupt surface: does not inflate to " + std::to_string(SurfaceInflatedLength(good) + 1) + " bytes";
    // A null damage function means the file is never written, which is how the missing case is
    // made.
    struct Case
    {
        const char* what;
        std::function<void(std::vector<unsigned char>&)> damage;
        const char* reason;
    };
    // Each row must trip exactly the check it names. Header damage needs no new checksum, since
    // that covers only the bytes after the header. Writing 0x7f to byte 43, 47 or 23 sets the top
    // byte of a four-byte field, so a small number becomes more than two thousand million.
    const Case cases[] = {
        {"missing", nullptr, "cannot open the file"},
        {"empty", [](auto& b) { b.clear(); }, "truncated header (0 bytes)"},
        {"truncated header", [](auto& b) { b.resize(20); }, "truncated header (20 bytes)"},
        {"truncated data",
         [](auto& b) { b.erase(b.end() - std::min<std::ptrdiff_t>(5, std::ssize(b)), b.end()); },
         shorter.c_str()},
        {"longer than announced", [](auto& b) { b.push_back(0); }, longer.c_str()},
        {"flipped height bit", [](auto& b) { b[TerrainTileHeader::kSize + 1] ^= 0x10; }, "checksum mismatch"},
        {"heights past the data", [](auto& b) { b[43] = 0x7f; }, "heights run past the data"},
        {"surface past the data", [](auto& b) { b[47] = 0x7f; }, "surface runs past the data"},
        {"corrupt surface", [](auto& b) { DamageSurface(b); }, corruptSurface.c_str()},
        {"wrong version", [](auto& b) { b[8] = 7; }, "format version 7, expected 3"},
        {"older version", [](auto& b) { b[8] = 2; },
         "format version 2, expected 3 (an older world: generate it again with ridgehaul_worldgen)"},
        {"not a tile", [](auto& b) { b[0] = 'X'; }, "not a tile file"},
        {"unknown kind", [](auto& b) { b[12] = 9; }, "unknown tile kind 9"},
        {"huge resolution", [](auto& b) { b[23] = 0x7f; }, "bad tile size, height range or resolution"},
    };
    int index = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A new path for each case keeps a scene or file from an earlier one out of the lookup
        // below.
        const auto path = m_folder.Path() / ("bad" + std::to_string(index++) + ".tile");
        if (c.damage)
        {
            // Works on a copy, so damage does not add up from one case to the next.
            std::vector<unsigned char> bytes = good;
            c.damage(bytes);
            WriteBytes(path, bytes);
        }
        // Taken before the load so that exactly one new line can be demanded: a second message for
        // the same failure would fail the test too.
        const std::size_t before = m_log.Lines().size();
        engine::SceneLoadHandle load = E().Scenes().LoadAdditiveAsync(path.string());
        E().Step();
        EXPECT_TRUE(load.IsDone());
        EXPECT_FALSE(load.Succeeded());
        ASSERT_EQ(m_log.Lines().size(), before + 1);
        EXPECT_EQ(m_log.Lines().back().level, engine::LogLevel::Error);
        EXPECT_EQ(m_log.Lines().back().text, "Could not load scene " + path.string() + ": " + c.reason);
        EXPECT_FALSE(E().Scenes().FindLoadedByPath(path.string()).IsValid());
    }
}

TEST(WorldGeneratorTest, SameSeedSameFilesAndBordersMeet)
{
    testing_support::TempFolder folder;
    tools::WorldSettings settings;
    settings.tilesX = settings.tilesZ = 3;
    settings.tileSize = 64;
    settings.resolution = 9;
    settings.threads = 3;
    std::string error;
    ASSERT_TRUE(tools::WorldGenerator(settings).Write(folder.Path() / "a", error)) << error;
    // Folders a and b differ only in the thread count, so equal bytes show that the output does
    // not depend on how the work is shared out.
    settings.threads = 1;
    ASSERT_TRUE(tools::WorldGenerator(settings).Write(folder.Path() / "b", error)) << error;
    // The settings object is reused: the tile comparisons below read folder a, written before this
    // change, while the road check at the end builds its generator with seed 2.
    settings.seed = 2;
    ASSERT_TRUE(tools::WorldGenerator(settings).Write(folder.Path() / "c", error)) << error;
    const std::string name = tools::WorldGenerator::TileFileName(1, 2, "Regular");
    EXPECT_EQ(ReadBytes(folder.Path() / "a" / name), ReadBytes(folder.Path() / "b" / name));
    EXPECT_NE(ReadBytes(folder.Path() / "a" / name), ReadBytes(folder.Path() / "c" / name));

    // Neighbouring tiles share their border samples exactly.
    std::string readError;
    auto grid = [&](int x, int z, const char* suffix)
    {
        auto scene = ReadTerrainTileFile(
            folder.Path() / "a" / tools::WorldGenerator::TileFileName(x, z, suffix), readError);
        EXPECT_TRUE(scene) << readError;
        // Relies on the terrain being the first component of the first object. The cast needs
        // exactly this payload type and throws on any other.
        return std::any_cast<engine::TerrainPayload>(scene->objects[0].components[0].payload).grid;
    };
    const engine::HeightGrid west = grid(0, 1, "Regular"), east = grid(1, 1, "Regular"),
                             north = grid(0, 2, "Regular");
    // With 9 samples a side the last index is 8: column 8 of the west tile is column 0 of the east
    // one, and row 8 is row 0 of the tile to the north. The comparison is exact because any
    // difference would show as a crack between tiles.
    for (int i = 0; i < 9; ++i)
    {
        EXPECT_EQ(west.GetHeight(8, i), east.GetHeight(0, i));
        EXPECT_EQ(west.GetHeight(i, 8), north.GetHeight(i, 0));
    }
    // The stand-in is the regular tile resized: its corners stay, and so does its surface.
    const engine::HeightGrid impostor = grid(0, 1, "Impostor");
    EXPECT_EQ(impostor.Resolution(), settings.impostorResolution);
    const int last = settings.impostorResolution - 1;
    // Corners are the samples both resolutions have in common, so a non-zero impostor index is
    // mapped to 8, the regular tile's last.
    for (auto [x, z] : {std::pair{0, 0}, {last, 0}, {0, last}, {last, last}})
        EXPECT_NEAR(impostor.GetHeight(x, z), west.GetHeight(x ? 8 : 0, z ? 8 : 0), 1.0f / 65535)
            << "corner " << x << ", " << z;
    auto surface = [&](int x, int z, const char* suffix)
    {
        auto scene = ReadTerrainTileFile(
            folder.Path() / "a" / tools::WorldGenerator::TileFileName(x, z, suffix), readError);
        EXPECT_TRUE(scene) << readError;
        return std::any_cast<engine::TerrainPayload>(scene->objects[0].components[0].payload).surface;
    };
    const engine::TerrainSurface regularSurface = surface(0, 1, "Regular"),
                                 standIn = surface(0, 1, "Impostor");
    EXPECT_EQ(standIn.splatResolution, settings.impostorSplatResolution);
    EXPECT_EQ(standIn.detailResolution, settings.impostorDetailResolution);
    // Layers and trees are carried over in full number, while the splat and detail maps are
    // resized to the impostor settings.
    EXPECT_EQ(standIn.layers.size(), regularSurface.layers.size());
    EXPECT_EQ(standIn.trees.size(), regularSurface.trees.size());
    EXPECT_NEAR(standIn.splatMaps.at(0).At(0, 0)[0], regularSurface.splatMaps.at(0).At(0, 0)[0], 2.0f / 255);
    EXPECT_TRUE(surface(0, 1, "Collider").layers.empty()) << "the collider scene carries no paint";

    // The road surface is flat across its width and within the height range.
    const tools::WorldGenerator generator(settings);
    // Samples the road every 0.1 radians over nearly a full turn, 63 points from 0 to 6.2, and
    // asks that the ground lie at the road's own height.
    for (double angle = 0.0; angle < 6.28; angle += 0.1)
    {
        double x, y, z;
        generator.RoadPoint(angle, x, y, z);
        EXPECT_NEAR(generator.Height(x, z), y, 0.01);
        EXPECT_GT(y, 0.0);
    }
}

TEST(TileHeightCodecTest, KeepsEveryQuantisedSampleAndShrinksSmoothGround)
{
    constexpr int kResolution = 65;
    std::vector<float> rough, smooth;
    std::uint32_t state = 12345;
    for (int z = 0; z < kResolution; ++z)
        for (int x = 0; x < kResolution; ++x)
        {
            // A fixed start value makes the same noise on every run, and the unsigned product may
            // wrap freely. Dropping the low 8 bits leaves 24, which a float holds exactly, so the
            // samples lie in [0, 1).
            state = state * 1664525u + 1013904223u;
            rough.push_back(static_cast<float>(state >> 8) / float(1 << 24));
            smooth.push_back(0.5f + 0.3f * std::sin(x * 0.07f) * std::cos(z * 0.05f));
        }
    rough.front() = 0.0f;
    rough.back() = 1.0f; // the ends of the range survive the wrap-around of the differences
    for (const std::vector<float>* heights : {&rough, &smooth})
    {
        const std::vector<unsigned char> packed = EncodeTileHeights(*heights, kResolution);
        std::string error;
        const auto decoded = DecodeTileHeights(packed.data(), packed.size(), kResolution, error);
        ASSERT_TRUE(decoded) << error;
        // The codec may lose only the rounding to 16 bits, so the match is exact after that: 0.5 *
        // 65535 = 32767.5 rounds to 32768, and 32768 / 65535 must come back.
        for (std::size_t i = 0; i < heights->size(); ++i)
            ASSERT_EQ((*decoded)[i], std::round((*heights)[i] * 65535.0f) / 65535.0f) << "sample " << i;
    }
    const std::vector<unsigned char> packed = EncodeTileHeights(smooth, kResolution);
    // Compares bytes with samples: 65 * 65 = 4225 heights must take fewer than 4225 bytes.
    EXPECT_LT(packed.size(), smooth.size()) << "smooth ground packs to under 8 bits a sample";

    std::string error;
    // Cutting the tail and asking for the wrong size must both fail: the data holds 4225 samples,
    // while a resolution of 64 needs 4096.
    EXPECT_FALSE(DecodeTileHeights(packed.data(), packed.size() - 4, kResolution, error));
    EXPECT_EQ(error, "heights do not decompress to 65 x 65 samples");
    EXPECT_FALSE(DecodeTileHeights(packed.data(), packed.size(), kResolution - 1, error));
    // Three bytes cannot hold almost 17 million samples, and this gets its own message, apart from
    // the one for data that fails to decompress.
    EXPECT_FALSE(DecodeTileHeights(packed.data(), 3, 4097, error));
    EXPECT_EQ(error, "heights too short for 4097 x 4097 samples");
}
