/*
 * Writes and reads terrain tiles: a fixed little-endian header followed by a heights block, a
 * surface block and the object list as text. Writing encodes the blocks, then builds the header
 * from their lengths and checksum. Reading takes the whole tile into memory, checks the header,
 * then the checksum, and only then decodes the blocks and hands the terrain to the scene's Terrain
 * components. Failures are returned with a reason in `error`, and the reader is registered for the
 * ".tile" extension.
 */
#include "world/streaming/TerrainTileFile.h"

#include "platform/engine/physics/TerrainPayload.h"
#include "world/streaming/TileHeightCodec.h"
#include "world/streaming/TileSurfaceCodec.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <fstream>
#include <mutex>
#include <zlib.h>

namespace Veldra
{
namespace
{
/// Little-endian byte writer and reader; the header is laid out by hand so the format does not
/// depend on a compiler's struct padding.
void PutU32(std::vector<unsigned char>& out, std::uint32_t v)
{
    // Shifting fixes the byte order on any machine: 258, or 0x00000102, is stored as 02 01 00 00.
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}
void PutU64(std::vector<unsigned char>& out, std::uint64_t v)
{
    for (int i = 0; i < 8; ++i)
        out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}
std::uint32_t GetU32(const unsigned char* p)
{
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}
std::uint64_t GetU64(const unsigned char* p)
{
    return static_cast<std::uint64_t>(GetU32(p)) | (static_cast<std::uint64_t>(GetU32(p + 4)) << 32);
}

std::uint32_t Checksum(const unsigned char* data, std::size_t length)
{
    // This call yields the start value, and each piece continues from the one before, so the
    // result equals a single pass over all the data.
    uLong crc = crc32(0L, Z_NULL, 0);
    // crc32 takes a 32-bit length; tiles are far below that, but feed it in pieces anyway.
    while (length > 0)
    {
        const uInt piece = static_cast<uInt>(std::min<std::size_t>(length, 1u << 30));
        crc = crc32(crc, data, piece);
        data += piece;
        length -= piece;
    }
    return static_cast<std::uint32_t>(crc);
}

// Order and widths must match the offsets in DecodeHeader: 8 bytes of magic, five 32-bit fields
// from byte 8, the 64-bit data length at byte 28, and three more 32-bit fields that end at byte
// 48.
std::vector<unsigned char> EncodeHeader(const TerrainTileHeader& h)
{
    std::vector<unsigned char> out(std::begin(TerrainTileHeader::kMagic),
                                   std::end(TerrainTileHeader::kMagic));
    PutU32(out, h.version);
    PutU32(out, static_cast<std::uint32_t>(h.kind));
    PutU32(out, std::bit_cast<std::uint32_t>(h.tileSize));
    PutU32(out, h.resolution);
    PutU32(out, std::bit_cast<std::uint32_t>(h.heightRange));
    PutU64(out, h.dataLength);
    PutU32(out, h.checksum);
    PutU32(out, h.heightsLength);
    PutU32(out, h.surfaceLength);
    return out;
}

bool DecodeHeader(const std::vector<unsigned char>& bytes, TerrainTileHeader& h, std::string& error)
{
    // Magic and version sit where every version has them, so an old file is named as one.
    constexpr std::size_t kVersionEnd = 12;
    const auto truncated = [&]
    {
        error = "truncated header (" + std::to_string(bytes.size()) + " bytes)";
        return false;
    };
    if (bytes.size() < kVersionEnd)
        return truncated();
    if (std::memcmp(bytes.data(), TerrainTileHeader::kMagic, sizeof TerrainTileHeader::kMagic) != 0)
    {
        error = "not a tile file";
        return false;
    }
    const unsigned char* p = bytes.data() + 8;
    h.version = GetU32(p);
    if (h.version != TerrainTileHeader::kVersion)
    {
        error = "format version " + std::to_string(h.version) + ", expected " +
                std::to_string(TerrainTileHeader::kVersion);
        if (h.version < TerrainTileHeader::kVersion)
            error += " (an older world: generate it again with ridgehaul_worldgen)";
        return false;
    }
    if (bytes.size() < TerrainTileHeader::kSize)
        return truncated();
    h.kind = static_cast<TerrainTileKind>(GetU32(p + 4));
    h.tileSize = std::bit_cast<float>(GetU32(p + 8));
    h.resolution = GetU32(p + 12);
    h.heightRange = std::bit_cast<float>(GetU32(p + 16));
    h.dataLength = GetU64(p + 20);
    h.checksum = GetU32(p + 28);
    h.heightsLength = GetU32(p + 32);
    h.surfaceLength = GetU32(p + 36);
    // Collider is taken as the highest kind, so a kind numbered after it is refused until this
    // bound moves.
    if (static_cast<std::uint32_t>(h.kind) > static_cast<std::uint32_t>(TerrainTileKind::Collider))
    {
        error = "unknown tile kind " + std::to_string(static_cast<std::uint32_t>(h.kind));
        return false;
    }
    // The negated comparisons also refuse NaN, for which each ordering comparison is false. A
    // height range of 0 passes.
    if (!(h.tileSize > 0.0f) || !std::isfinite(h.tileSize) || !(h.heightRange >= 0.0f) ||
        !std::isfinite(h.heightRange) || h.resolution < 2 || h.resolution > TerrainTileHeader::kMaxResolution)
    {
        error = "bad tile size, height range or resolution";
        return false;
    }
    // The length must match exactly, so trailing bytes are refused as much as missing ones. The
    // subtraction cannot wrap, because the size was compared with kSize above.
    if (h.dataLength > TerrainTileHeader::kMaxDataLength ||
        bytes.size() - TerrainTileHeader::kSize != h.dataLength)
    {
        error = "data length " + std::to_string(h.dataLength) + " but " +
                std::to_string(bytes.size() - TerrainTileHeader::kSize) + " bytes follow the header";
        return false;
    }
    if (h.heightsLength > h.dataLength)
    {
        error = "heights run past the data";
        return false;
    }
    // Subtracting the heights, just checked to fit, avoids a sum of two lengths that could
    // overflow. With 1000 data bytes and 600 for heights, the surface may take up to 400.
    if (h.surfaceLength > h.dataLength - h.heightsLength)
    {
        error = "surface runs past the data";
        return false;
    }
    return true;
}

// Walks the whole object tree, so a Terrain component on a nested child gets the payload too.
void AttachTerrain(std::vector<engine::ObjectDescription>& objects, const engine::TerrainPayload& terrain)
{
    for (engine::ObjectDescription& o : objects)
    {
        for (engine::ComponentDescription& c : o.components)
            if (c.type == "Terrain")
                c.payload = terrain;
        AttachTerrain(o.children, terrain);
    }
}
} // namespace

bool WriteTerrainTileFile(const std::filesystem::path& path, const TerrainTileContent& content,
                          std::string& error)
{
    const engine::HeightGrid& grid = content.grid;
    // Encoded before anything touches the disk, so a surface that cannot be stored leaves an
    // existing tile as it was.
    std::optional<std::vector<unsigned char>> surface = EncodeTileSurface(content.surface, error);
    if (!surface)
    {
        error = "cannot store the surface of " + path.string() + ": " + error;
        return false;
    }
    std::vector<unsigned char> data = EncodeTileHeights(grid.Heights(), grid.Resolution());
    // Taken before the other blocks are appended, because the reader finds the surface by this
    // length. The text needs no length of its own: it is what remains after both blocks.
    const std::size_t heightsLength = data.size();
    data.insert(data.end(), surface->begin(), surface->end());
    data.insert(data.end(), content.objectsText.begin(), content.objectsText.end());

    TerrainTileHeader header;
    header.kind = content.kind;
    // Only the x edge is stored, and ParseTerrainTile uses it for z as well, so the grid has to be
    // square.
    header.tileSize = grid.Size().x;
    header.resolution = static_cast<std::uint32_t>(grid.Resolution());
    header.heightRange = grid.Size().y;
    header.dataLength = data.size();
    // Covers the data blocks but not the header, whose fields DecodeHeader tests one by one.
    header.checksum = Checksum(data.data(), data.size());
    header.heightsLength = static_cast<std::uint32_t>(heightsLength);
    header.surfaceLength = static_cast<std::uint32_t>(surface->size());
    const std::vector<unsigned char> head = EncodeHeader(header);

    // The bytes go to a neighbouring name first, so an interrupted write does not leave half a
    // tile under the real one. The inner scope closes the stream before the rename.
    const std::filesystem::path temporary = path.string() + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(head.data()), static_cast<std::streamsize>(head.size()));
        out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
        if (!out.flush())
        {
            error = "cannot write " + temporary.string();
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    if (ec)
    {
        error = "cannot rename " + temporary.string() + ": " + ec.message();
        return false;
    }
    return true;
}

std::optional<engine::SceneDescription> ParseTerrainTile(const std::vector<unsigned char>& bytes,
                                                         std::string& error)
{
    TerrainTileHeader h;
    if (!DecodeHeader(bytes, h, error))
        return std::nullopt;
    const unsigned char* data = bytes.data() + TerrainTileHeader::kSize;
    // Compared before the decoders run, so damaged data ends here. DecodeHeader has already
    // matched dataLength to the bytes present, which keeps this read within the buffer.
    if (Checksum(data, h.dataLength) != h.checksum)
    {
        error = "checksum mismatch";
        return std::nullopt;
    }
    std::optional<std::vector<float>> heights =
        DecodeTileHeights(data, h.heightsLength, static_cast<int>(h.resolution), error);
    if (!heights)
        return std::nullopt;
    std::optional<engine::TerrainSurface> surface =
        DecodeTileSurface(data + h.heightsLength, h.surfaceLength, error);
    if (!surface)
        return std::nullopt;
    engine::TerrainPayload terrain{
        engine::HeightGrid(static_cast<int>(h.resolution), {h.tileSize, h.heightRange, h.tileSize}),
        std::move(*surface)};
    terrain.grid.SetHeights(std::move(*heights));

    // Widened before adding, so two large 32-bit lengths do not wrap where size_t is 64 bits. With
    // 600 bytes of heights, 300 of surface and 1000 in all, the text is the 100 bytes from 900 on.
    const std::size_t objectsStart = std::size_t{h.heightsLength} + h.surfaceLength;
    const std::string text(reinterpret_cast<const char*>(data + objectsStart),
                           static_cast<std::size_t>(h.dataLength - objectsStart));
    std::string parseError;
    std::optional<engine::SceneDescription> scene = engine::ParseSceneText(text, parseError);
    if (!scene)
    {
        error = "bad object list: " + parseError;
        return std::nullopt;
    }
    // The payload comes from the binary blocks and not from the text, so it is attached once the
    // objects exist.
    AttachTerrain(scene->objects, terrain);
    return scene;
}

std::optional<engine::SceneDescription> ReadTerrainTileFile(const std::filesystem::path& path,
                                                            std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        error = "cannot open the file";
        return std::nullopt;
    }
    in.seekg(0, std::ios::end);
    const std::streamoff length = in.tellg();
    // tellg gives -1 on failure, and the upper bound is tested before the buffer is allocated. An
    // empty file passes here and is refused later as a truncated header.
    if (length < 0 ||
        static_cast<std::uint64_t>(length) > TerrainTileHeader::kMaxDataLength + TerrainTileHeader::kSize)
    {
        error = "file too large";
        return std::nullopt;
    }
    in.seekg(0);
    std::vector<unsigned char> bytes(static_cast<std::size_t>(length));
    if (!in.read(reinterpret_cast<char*>(bytes.data()), length))
    {
        error = "cannot read the file";
        return std::nullopt;
    }
    return ParseTerrainTile(bytes, error);
}

void RegisterTerrainTileFormat()
{
    // Repeated calls, even from several threads, register the reader a single time.
    static std::once_flag once;
    std::call_once(once, [] { engine::SceneFileReaders::Register(".tile", ReadTerrainTileFile); });
}

} // namespace Veldra
