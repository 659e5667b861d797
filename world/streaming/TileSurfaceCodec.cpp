/*
 * Packs a terrain's splat maps, detail densities and trees into one deflated block and unpacks it
 * again. Encoding checks that every value fits its stored width, lets three writers append their
 * sections to one buffer, and compresses that behind a four-byte length. Decoding inflates the
 * block and runs three readers in the same order. The sections carry no tags or offsets, so a
 * change of field order or width in a writer needs the same change in its reader. Weights, tree
 * positions and tree scales are rounded to 8 or 16 bits, so a round trip returns them only
 * approximately.
 */
#include "world/streaming/TileSurfaceCodec.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <zlib.h>

namespace Veldra
{
namespace
{
/// Largest splat or detail grid side a tile may hold.
constexpr std::uint32_t kMaxGridResolution = 4096;
/// Largest inflated surface: far above any real tile, far below what would hurt a reader.
constexpr std::uint32_t kMaxInflated = 64u << 20;
/// Tree scales are kept in hundredths: 0 .. 2.55.
constexpr float kScaleStep = 0.01f;
/// Deflate effort: the splat planes are long runs, which the fast levels pack nearly as well.
constexpr int kLevel = 1;

// Appends little-endian values to a growing buffer. Integers are cut to their width without a
// check, so ranges have to be verified beforehand, which is the job of CheckCounts.
class Writer
{
public:
    void U8(std::uint32_t v) { m_bytes.push_back(static_cast<unsigned char>(v)); }
    void U16(std::uint32_t v)
    {
        U8(v & 0xFF);
        U8((v >> 8) & 0xFF);
    }
    void U32(std::uint32_t v)
    {
        U16(v & 0xFFFF);
        U16(v >> 16);
    }
    void F32(float v) { U32(std::bit_cast<std::uint32_t>(v)); }
    void Name(const std::string& name)
    {
        // One length byte limits a name to 255 bytes; a longer one would store a wrapped length
        // and shift everything read after it.
        U8(static_cast<std::uint32_t>(name.size()));
        m_bytes.insert(m_bytes.end(), name.begin(), name.end());
    }
    /// `count` more bytes at the end, to be filled in place.
    unsigned char* Grow(std::size_t count)
    {
        // The returned pointer holds only until the next write, because further growth may move
        // the buffer.
        m_bytes.resize(m_bytes.size() + count);
        return m_bytes.data() + m_bytes.size() - count;
    }
    std::vector<unsigned char>& Bytes() { return m_bytes; }

private:
    std::vector<unsigned char> m_bytes;
};

/// Reads the inflated block; every read past its end fails the whole decode.
class Reader
{
public:
    // Only a reference is kept, so the bytes must outlive the reader and every pointer that Take
    // returns.
    explicit Reader(const std::vector<unsigned char>& bytes) : m_bytes(bytes) {}
    // m_at never passes the end, so the subtraction cannot wrap, whereas m_at + count could
    // overflow for a huge count.
    bool Has(std::size_t count) const { return m_bytes.size() - m_at >= count; }
    bool U8(std::uint32_t& v) { return Get(1, v); }
    bool U16(std::uint32_t& v) { return Get(2, v); }
    bool U32(std::uint32_t& v) { return Get(4, v); }
    bool F32(float& v)
    {
        std::uint32_t bits = 0;
        if (!U32(bits))
            return false;
        v = std::bit_cast<float>(bits);
        // NaN and infinity are refused here, so false can mean a bad value as well as missing
        // bytes.
        return std::isfinite(v);
    }
    bool Name(std::string& name)
    {
        std::uint32_t length = 0;
        if (!U8(length) || !Has(length))
            return false;
        name.assign(reinterpret_cast<const char*>(m_bytes.data() + m_at), length);
        m_at += length;
        return true;
    }
    /// `count` raw bytes.
    const unsigned char* Take(std::size_t count)
    {
        // The position moves only on success, so a null result consumes nothing.
        if (!Has(count))
            return nullptr;
        const unsigned char* p = m_bytes.data() + m_at;
        m_at += count;
        return p;
    }
    bool AtEnd() const { return m_at == m_bytes.size(); }

private:
    bool Get(int size, std::uint32_t& v)
    {
        if (!Has(static_cast<std::size_t>(size)))
            return false;
        v = 0;
        // Starts from the highest byte: the bytes 34 12 (hex) give 0x12 first, then 0x1234.
        for (int i = size - 1; i >= 0; --i)
            v = (v << 8) | m_bytes[m_at + static_cast<std::size_t>(i)];
        m_at += static_cast<std::size_t>(size);
        return true;
    }

    const std::vector<unsigned char>& m_bytes;
    std::size_t m_at = 0;
};

std::uint32_t Quantise(float value, float steps)
{
    // A value of 0.5 with 255 steps gives 127.5 + 0.5, stored as 128.
    return static_cast<std::uint32_t>(std::clamp(value, 0.0f, 1.0f) * steps + 0.5f); // rounded, >= 0
}

/// The four weights of a texel as bytes; when they sum to one, the bytes sum to 255 (the largest
/// takes the rounding), so blends stay whole after a round trip.
std::array<std::uint32_t, 4> QuantiseWeights(const std::array<float, 4>& w)
{
    std::array<std::uint32_t, 4> q{};
    std::uint32_t sum = 0;
    for (int c = 0; c < 4; ++c)
        sum += q[c] = Quantise(w[c], 255.0f);
    // Weights 0.5, 0.5, 0, 0 round to 128, 128, 0, 0 with sum 256; the first of the largest drops
    // to 127 and the sum is 255 again. Texels whose weights do not add up to about one, such as
    // all zeros, are left as rounded.
    if (std::fabs(w[0] + w[1] + w[2] + w[3] - 1.0f) < 0.01f && sum != 255)
    {
        const auto largest = static_cast<std::size_t>(std::max_element(w.begin(), w.end()) - w.begin());
        q[largest] = static_cast<std::uint32_t>(
            std::clamp<int>(static_cast<int>(q[largest]) + 255 - static_cast<int>(sum), 0, 255));
    }
    return q;
}

// Returns false so that a check can store its reason and leave in one statement.
bool Fail(std::string& error, std::string reason)
{
    error = std::move(reason);
    return false;
}

// Runs before anything is written, because the writers narrow counts, indices, densities and name
// lengths to single bytes without looking at them again.
bool CheckCounts(const engine::TerrainSurface& s, std::string& error)
{
    if (s.layers.size() > 255 || s.details.size() > 255 || s.treePrototypes.size() > 255)
        return Fail(error, "more than 255 layers, detail layers or tree prototypes");
    // Each splat map carries the weights of four layers, rounded up: 5 layers need 2 maps, no
    // layers need none.
    const std::size_t maps = (s.layers.size() + 3) / 4;
    // A negative resolution counts as 0 here, because the range check comes only further down and
    // squaring a negative would give a plausible positive count.
    const auto texels =
        static_cast<std::size_t>(std::max(0, s.splatResolution)) * std::max(0, s.splatResolution);
    if (s.splatMaps.size() != maps ||
        std::any_of(s.splatMaps.begin(), s.splatMaps.end(),
                    [&](const engine::SplatMap& m)
                    { return m.resolution != s.splatResolution || m.weights.size() != texels; }))
        return Fail(error, "the splat maps do not match the layers and the splat resolution");
    if (s.splatResolution < 0 || static_cast<std::uint32_t>(s.splatResolution) > kMaxGridResolution ||
        s.detailResolution < 0 || static_cast<std::uint32_t>(s.detailResolution) > kMaxGridResolution)
        return Fail(error, "splat or detail resolution outside 0 .. 4096");
    // The resolution is known to lie in 0 .. 4096 by now, so the square is at most 16777216
    // texels.
    const auto detailTexels = static_cast<std::size_t>(s.detailResolution) * s.detailResolution;
    for (const engine::DetailLayer& d : s.details)
        if (d.densities.size() != detailTexels ||
            std::any_of(d.densities.begin(), d.densities.end(), [](int v) { return v < 0 || v > 255; }))
            return Fail(error,
                        "detail layer \"" + d.prototype + "\" is not the detail grid of densities 0 .. 255");
    // A NaN fails both comparisons and therefore counts as outside.
    const auto inside = [](float v, float most) { return v >= 0.0f && v <= most; };
    for (const engine::TreeInstance& t : s.trees)
    {
        // With at most 255 prototypes, an index that passes also fits the single byte it is stored
        // in.
        if (t.prototypeIndex < 0 || static_cast<std::size_t>(t.prototypeIndex) >= s.treePrototypes.size())
            return Fail(error,
                        "a tree of prototype " + std::to_string(t.prototypeIndex) + " that does not exist");
        if (!inside(t.position.x, 1.0f) || !inside(t.position.y, 1.0f) || !inside(t.position.z, 1.0f) ||
            !inside(t.widthScale, 255 * kScaleStep) || !inside(t.heightScale, 255 * kScaleStep))
            return Fail(error, "a tree off the terrain or scaled outside 0 .. 2.55");
    }
    const auto longName = [](const std::string& name) { return name.size() > 255; };
    if (std::any_of(s.layers.begin(), s.layers.end(), [&](const auto& l) { return longName(l.texture); }) ||
        std::any_of(s.details.begin(), s.details.end(),
                    [&](const auto& d) { return longName(d.prototype); }) ||
        std::any_of(s.treePrototypes.begin(), s.treePrototypes.end(),
                    [&](const auto& p) { return longName(p.name); }))
        return Fail(error, "a name longer than 255 bytes");
    return true;
}

// The number of maps is not stored, since ReadSplat derives it from the layer count. That holds
// only because CheckCounts has tied the two together.
void WriteSplat(Writer& out, const engine::TerrainSurface& s)
{
    out.U32(static_cast<std::uint32_t>(s.splatResolution));
    out.U8(static_cast<std::uint32_t>(s.layers.size()));
    for (const engine::TerrainLayer& layer : s.layers)
    {
        out.Name(layer.texture);
        out.F32(layer.tileSizeX);
        out.F32(layer.tileSizeZ);
    }
    for (const engine::SplatMap& map : s.splatMaps)
    {
        const std::size_t texels = map.weights.size();
        // Each map becomes four planes, all first weights, then all second weights and so on,
        // which leaves long runs of equal bytes for deflate. In a map of 4 texels, weight 2 of
        // texel 1 goes to byte 2 * 4 + 1 = 9.
        unsigned char* planes = out.Grow(4 * texels);
        for (std::size_t i = 0; i < texels; ++i)
        {
            const std::array<std::uint32_t, 4> q = QuantiseWeights(map.weights[i]);
            for (std::size_t c = 0; c < 4; ++c)
                planes[c * texels + i] = static_cast<unsigned char>(q[c]);
        }
    }
}

void WriteDetails(Writer& out, const engine::TerrainSurface& s)
{
    out.U32(static_cast<std::uint32_t>(s.detailResolution));
    out.U32(static_cast<std::uint32_t>(s.detailResolutionPerPatch));
    out.U8(static_cast<std::uint32_t>(s.details.size()));
    for (const engine::DetailLayer& layer : s.details)
    {
        out.Name(layer.prototype);
        // One byte per grid cell with no length in front: the reader takes the count from the
        // detail resolution, which CheckCounts has compared with each layer's size.
        std::transform(layer.densities.begin(), layer.densities.end(), out.Grow(layer.densities.size()),
                       [](int density) { return static_cast<unsigned char>(density); });
    }
}

// Trees are stored by column instead of by tree, so that similar values lie next to each other.
// The columns take 2 + 2 + 2 + 1 + 1 + 1 = 9 bytes a tree, the figure ReadTrees uses for its size
// check.
void WriteTrees(Writer& out, const engine::TerrainSurface& s)
{
    out.U8(static_cast<std::uint32_t>(s.treePrototypes.size()));
    for (const engine::TreePrototype& prototype : s.treePrototypes)
        out.Name(prototype.name);
    out.U32(static_cast<std::uint32_t>(s.trees.size()));
    // The order is x, z, y, and ReadTrees takes its columns in this same order; swapping them on
    // one side would exchange height and ground position without any error.
    for (float engine::Vector3::*axis : {&engine::Vector3::x, &engine::Vector3::z, &engine::Vector3::y})
        for (const engine::TreeInstance& t : s.trees)
            out.U16(Quantise(t.position.*axis, 65535.0f));
    for (const engine::TreeInstance& t : s.trees)
        out.U8(static_cast<std::uint32_t>(t.prototypeIndex));
    // A scale of 1.25 becomes byte 125 and is read back as 125 * 0.01. Rounding matters because
    // the float division may land just below the whole number.
    for (float engine::TreeInstance::*scale :
         {&engine::TreeInstance::widthScale, &engine::TreeInstance::heightScale})
        for (const engine::TreeInstance& t : s.trees)
            out.U8(static_cast<std::uint32_t>(std::lround(std::clamp(t.*scale / kScaleStep, 0.0f, 255.0f))));
}

// Fills `s` as it goes, so after a failure it holds a partial surface that the caller has to
// discard.
bool ReadSplat(Reader& in, engine::TerrainSurface& s, std::string& error)
{
    std::uint32_t resolution = 0, layers = 0;
    if (!in.U32(resolution) || !in.U8(layers))
        return Fail(error, "the splat maps are cut short");
    // The cap keeps 4 * texels at 64 MiB or less. Layers without a grid are refused, while
    // resolution 0 without layers is a valid bare terrain.
    if (resolution > kMaxGridResolution || (layers > 0 && resolution == 0))
        return Fail(error, "splat resolution " + std::to_string(resolution));
    s.splatResolution = static_cast<int>(resolution);
    for (std::uint32_t i = 0; i < layers; ++i)
    {
        engine::TerrainLayer layer;
        if (!in.Name(layer.texture) || !in.F32(layer.tileSizeX) || !in.F32(layer.tileSizeZ))
            return Fail(error, "layer " + std::to_string(i) + " is cut short");
        s.layers.push_back(std::move(layer));
    }
    const std::size_t texels = static_cast<std::size_t>(resolution) * resolution;
    for (std::uint32_t m = 0; m < (layers + 3) / 4; ++m)
    {
        // The bytes are claimed before the map is allocated, since its floats take four times the
        // room of the stored planes; a short block fails first.
        const unsigned char* planes = in.Take(4 * texels);
        if (!planes)
            return Fail(error, "splat map " + std::to_string(m) + " is cut short");
        engine::SplatMap map{static_cast<int>(resolution), std::vector<std::array<float, 4>>(texels)};
        for (std::size_t i = 0; i < texels; ++i)
            for (std::size_t c = 0; c < 4; ++c)
                map.weights[i][c] = static_cast<float>(planes[c * texels + i]) / 255.0f;
        s.splatMaps.push_back(std::move(map));
    }
    return true;
}

bool ReadDetails(Reader& in, engine::TerrainSurface& s, std::string& error)
{
    std::uint32_t resolution = 0, perPatch = 0, layers = 0;
    if (!in.U32(resolution) || !in.U32(perPatch) || !in.U8(layers))
        return Fail(error, "the detail layers are cut short");
    // The patch size must lie in 8 .. 128 even when there are no detail layers, because it is
    // stored either way.
    if (resolution > kMaxGridResolution || perPatch < 8 || perPatch > 128)
        return Fail(error, "detail resolution " + std::to_string(resolution) + " with " +
                               std::to_string(perPatch) + " per patch");
    s.detailResolution = static_cast<int>(resolution);
    s.detailResolutionPerPatch = static_cast<int>(perPatch);
    const std::size_t texels = static_cast<std::size_t>(resolution) * resolution;
    for (std::uint32_t i = 0; i < layers; ++i)
    {
        engine::DetailLayer layer;
        const unsigned char* densities = nullptr;
        // The order of the two calls matters, as each moves the read position: first the name,
        // then the densities behind it. At resolution 0 a layer consists of its name alone.
        if (!in.Name(layer.prototype) || !(densities = in.Take(texels)))
            return Fail(error, "detail layer " + std::to_string(i) + " is cut short");
        layer.densities.assign(densities, densities + texels);
        s.details.push_back(std::move(layer));
    }
    return true;
}

// Reads the prototype names first, since their number is needed to check the index of each tree.
bool ReadTrees(Reader& in, engine::TerrainSurface& s, std::string& error)
{
    std::uint32_t prototypes = 0, count = 0;
    if (!in.U8(prototypes))
        return Fail(error, "the tree prototypes are cut short");
    for (std::uint32_t i = 0; i < prototypes; ++i)
    {
        engine::TreePrototype prototype;
        if (!in.Name(prototype.name))
            return Fail(error, "tree prototype " + std::to_string(i) + " is cut short");
        s.treePrototypes.push_back(std::move(prototype));
    }
    // Nine bytes a tree: refused before the list is made when fewer remain.
    if (!in.U32(count) || !in.Has(static_cast<std::size_t>(count) * 9))
        return Fail(error, "the trees are cut short");
    // The size check above covers all six columns together, so none of these calls can return
    // null.
    const unsigned char* x = in.Take(2 * std::size_t{count});
    const unsigned char* z = in.Take(2 * std::size_t{count});
    const unsigned char* y = in.Take(2 * std::size_t{count});
    const unsigned char* prototype = in.Take(count);
    const unsigned char* width = in.Take(count);
    const unsigned char* height = in.Take(count);
    // Low byte first, as U16 wrote it: 0 gives 0.0 and 0xFFFF gives exactly 1.0.
    const auto u16 = [](const unsigned char* p, std::size_t i)
    { return static_cast<float>(p[2 * i] | (p[2 * i + 1] << 8)) / 65535.0f; };
    s.trees.resize(count);
    for (std::size_t i = 0; i < count; ++i)
    {
        // Keeps every index usable for a lookup in treePrototypes; with no prototypes at all, the
        // first tree already fails.
        if (prototype[i] >= prototypes)
            return Fail(error, "tree " + std::to_string(i) + " has prototype " +
                                   std::to_string(prototype[i]) + " of " + std::to_string(prototypes));
        engine::TreeInstance& t = s.trees[i];
        t.position = {u16(x, i), u16(y, i), u16(z, i)};
        t.prototypeIndex = prototype[i];
        t.widthScale = static_cast<float>(width[i]) * kScaleStep;
        t.heightScale = static_cast<float>(height[i]) * kScaleStep;
    }
    return true;
}
} // namespace

std::optional<std::vector<unsigned char>> EncodeTileSurface(const engine::TerrainSurface& surface,
                                                            std::string& error)
{
    if (!CheckCounts(surface, error))
        return std::nullopt;
    Writer plain;
    WriteSplat(plain, surface);
    WriteDetails(plain, surface);
    WriteTrees(plain, surface);
    const std::vector<unsigned char>& raw = plain.Bytes();
    // DecodeTileSurface applies the same limit, so a block it would refuse for its size is never
    // produced. It also keeps the length within the 32 bits of the prefix.
    if (raw.size() > kMaxInflated)
    {
        error = "the surface takes more than 64 MiB";
        return std::nullopt;
    }
    // The inflated length first, so a reader knows what to expect before it inflates.
    Writer packed;
    packed.U32(static_cast<std::uint32_t>(raw.size()));
    // compressBound gives the worst case, which may exceed the input, so the buffer starts at that
    // size and is cut to the real length after compression.
    uLongf length = compressBound(static_cast<uLong>(raw.size()));
    std::vector<unsigned char>& out = packed.Bytes();
    out.resize(4 + length);
    compress2(out.data() + 4, &length, raw.data(), static_cast<uLong>(raw.size()), kLevel);
    out.resize(4 + length);
    // `out` is a reference into `packed`, not a local value, so without the move the whole block
    // would be copied.
    return std::move(out);
}

std::optional<engine::TerrainSurface> DecodeTileSurface(const unsigned char* bytes, std::size_t length,
                                                        std::string& error)
{
    // Returns an empty optional, so each check can set the prefixed reason and leave in one
    // statement.
    const auto corrupt = [&](const std::string& reason)
    {
        error = "corrupt surface: " + reason;
        return std::nullopt;
    };
    if (length < 4)
        return corrupt("no length");
    // The top byte is widened to unsigned before its shift, because moving a byte of 128 or more
    // up by 24 would reach the sign bit of an int. The length is only a claim until it is compared
    // with the input: 10 compressed bytes can announce at most 10320.
    const std::uint32_t inflated =
        bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (std::uint32_t{bytes[3]} << 24);
    // Deflate shrinks by at most about 1032 to 1.
    if (inflated > kMaxInflated || inflated > (length - 4) * 1032)
        return corrupt("announces " + std::to_string(inflated) + " bytes from " + std::to_string(length - 4));
    std::vector<unsigned char> raw(inflated);
    // Goes in as the room available and comes out as the bytes produced, so a stream that ends
    // early is caught by the comparison even when zlib reports success.
    uLongf rawLength = inflated;
    if (uncompress(raw.data(), &rawLength, bytes + 4, static_cast<uLong>(length - 4)) != Z_OK ||
        rawLength != inflated)
        return corrupt("does not inflate to " + std::to_string(inflated) + " bytes");
    Reader in(raw);
    engine::TerrainSurface surface;
    std::string reason;
    // The sections have no markers, so each reader must start where the one before it stopped; the
    // first failure skips the rest.
    if (!ReadSplat(in, surface, reason) || !ReadDetails(in, surface, reason) ||
        !ReadTrees(in, surface, reason))
        return corrupt(reason);
    // Leftover bytes mean that the block does not follow this layout, even if every field so far
    // looked plausible.
    if (!in.AtEnd())
        return corrupt("bytes left after the trees");
    return surface;
}

} // namespace Veldra
