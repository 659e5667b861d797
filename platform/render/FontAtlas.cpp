/*
 * Turns a TrueType font into one packed coverage image and lays text out from it. ReadFontFile
 * gives the shared bytes, Create rasterises them on the CPU and stores the character records and
 * metrics, and PlaceIn copies the image into the shared texture and remembers where it landed.
 * Place depends on that position for its texture coordinates, so PlaceIn has to succeed before
 * quads are drawn, and again once the texture's generation has moved on. LineWidth needs only the
 * records from Create, because it runs the same decoding and pen steps and discards the quads.
 */
#include "platform/render/FontAtlas.h"

#include "platform/engine/Log.h"
#include "platform/render/CanvasAtlas.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stb_truetype.h>

namespace engine
{

std::filesystem::path FontAtlas::DefaultFontPath()
{
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

std::shared_ptr<const std::vector<std::uint8_t>> FontAtlas::ReadFontFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (!file.good() && !file.eof())
        bytes.clear();
    // The caller gets a non-null pointer even on failure: an unreadable or empty file gives an
    // empty vector, which Create answers with null.
    if (bytes.empty())
        Log::Error("Cannot read the font \"" + path.string() + "\"; texts will not be drawn");
    return std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
}

std::unique_ptr<FontAtlas> FontAtlas::Create(std::shared_ptr<const std::vector<std::uint8_t>> font,
                                             float pixelHeight)
{
    if (!font || font->empty())
        return nullptr;
    const unsigned char* data = font->data();
    stbtt_fontinfo info;
    const int offset = stbtt_GetFontOffsetForIndex(data, 0);
    // The offset is tested first because a negative one means the data holds no font at index 0,
    // and stbtt_InitFont must not be given it.
    if (offset < 0 || stbtt_InitFont(&info, data, offset) == 0)
    {
        Log::Error("The font data is not a usable TrueType font");
        return nullptr;
    }
    const float height = std::clamp(pixelHeight, 4.0f, 256.0f);
    std::unique_ptr<FontAtlas> atlas(new FontAtlas());
    // Moving the shared pointer leaves the bytes where they are, so `data` and `info` stay valid
    // for the packing and metrics below.
    atlas->m_font = std::move(font);
    atlas->m_packedChars.resize(sizeof(stbtt_packedchar) * CharCount);
    auto* chars = reinterpret_cast<stbtt_packedchar*>(atlas->m_packedChars.data());

    // Start small and double until every character fits in a square as wide as the texture.
    std::vector<std::uint8_t> pixels;
    int size = 256;
    for (; size <= CanvasAtlas::Size / 2; size *= 2)
    {
        // Each attempt starts from a cleared square, so nothing drawn by a smaller, failed attempt
        // is left in the image; the records in `chars` are likewise written anew.
        pixels.assign(static_cast<std::size_t>(size) * static_cast<std::size_t>(size), 0);
        stbtt_pack_context pack;
        // Stride 0 means tightly packed rows, and the padding of 1 keeps neighbouring characters
        // from bleeding into each other under linear filtering.
        if (stbtt_PackBegin(&pack, pixels.data(), size, size, 0, 1, nullptr) == 0)
            return nullptr;
        const int packed = stbtt_PackFontRange(&pack, data, 0, height, FirstChar, CharCount, chars);
        stbtt_PackEnd(&pack);
        if (packed != 0)
            break;
    }
    // The loop breaks on success, so `size` passes the limit only when no attempt held all the
    // characters.
    if (size > CanvasAtlas::Size / 2)
    {
        Log::Error("The font does not fit a texture at " + std::to_string(height) + " pixels");
        return nullptr;
    }
    atlas->m_size = size;
    // The packer fills rows from the top; only the rows it reached are kept and uploaded.
    int rows = 0;
    // y1 is the row just below a character, so one spare row is kept as well: a largest y1 of 100
    // in a 256 square gives 101 rows and 25856 bytes. Cutting the tail of the vector is enough
    // because the rows lie one after another from the top.
    for (int i = 0; i < CharCount; ++i)
        rows = std::max(rows, static_cast<int>(chars[i].y1) + 1);
    atlas->m_rows = std::min(rows, size);
    pixels.resize(static_cast<std::size_t>(size) * static_cast<std::size_t>(atlas->m_rows));
    atlas->m_coverage = std::move(pixels);

    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
    // The scale makes ascent minus descent equal `height`. Descent is normally negative in font
    // units, which is why LineHeight subtracts it.
    const float scale = stbtt_ScaleForPixelHeight(&info, height);
    atlas->m_ascent = static_cast<float>(ascent) * scale;
    atlas->m_descent = static_cast<float>(descent) * scale;
    atlas->m_lineGap = static_cast<float>(lineGap) * scale;
    return atlas;
}

// Can be called again after the texture changes generation, because m_coverage is kept. When there
// is no room, the earlier region and generation stay as they were.
bool FontAtlas::PlaceIn(CanvasAtlas& texture)
{
    // White letters whose coverage is their alpha, so one shader tints sprites and text alike.
    std::vector<std::uint8_t> rgba(m_coverage.size() * 4, 255);
    for (std::size_t i = 0; i < m_coverage.size(); ++i)
        rgba[i * 4 + 3] = m_coverage[i];
    const std::optional<CanvasAtlas::Region> region = texture.Add(m_size, m_rows, rgba.data());
    if (!region)
        return false;
    m_regionX = static_cast<float>(region->x);
    m_regionY = static_cast<float>(region->y);
    m_placedGeneration = texture.Generation();
    return true;
}

FontAtlas::Quad FontAtlas::Place(std::uint32_t codepoint, float& penX) const
{
    // Maps the code point to its record: 'A' (65) gives index 33, while 0x20AC lies outside
    // 32..255 and falls back to '?' (63), index 31.
    const bool known = codepoint >= FirstChar && codepoint < FirstChar + CharCount;
    const int index = static_cast<int>(known ? codepoint : '?') - FirstChar;
    const auto* chars = reinterpret_cast<const stbtt_packedchar*>(m_packedChars.data());
    float y = 0.0f;
    stbtt_aligned_quad q;
    // The final 1 snaps the quad's corner to whole pixels so letters stay sharp, while penX
    // advances by the unrounded width and rounding errors do not add up along a line.
    stbtt_GetPackedQuad(chars, m_size, m_size, index, &penX, &y, &q, 1);
    // stb answers in the packing square; the square lies at the region in the texture.
    const auto side = static_cast<float>(m_size);
    // Texture fractions are relative to the full packing square, not to the rows kept, so both
    // axes are multiplied by m_size. With a side of 256 and the region at x = 512, s0 = 0.25
    // becomes pixel 576.
    const Vector2 a = CanvasAtlas::TexCoord(m_regionX + q.s0 * side, m_regionY + q.t0 * side);
    const Vector2 b = CanvasAtlas::TexCoord(m_regionX + q.s1 * side, m_regionY + q.t1 * side);
    return {q.x0, q.y0, q.x1, q.y1, a.x, a.y, b.x, b.y};
}

float FontAtlas::LineWidth(std::string_view utf8) const
{
    float pen = 0.0f;
    // There is no increment here because NextCodepoint moves `i` on by at least one byte, even for
    // malformed text, so the loop ends. The result is the sum of the advances, not the extent of
    // the visible ink.
    for (std::size_t i = 0; i < utf8.size();)
        Place(NextCodepoint(utf8, i), pen);
    return pen;
}

// The caller must ensure index < utf8.size(), since the lead byte is read unchecked. For the bytes
// C3 A9 the lead leaves 3 and the second byte adds 0x29, so (3 << 6) | 0x29 gives 233.
std::uint32_t FontAtlas::NextCodepoint(std::string_view utf8, std::size_t& index)
{
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(utf8[i]); };
    const std::uint8_t lead = byte(index++);
    if (lead < 0x80)
        return lead;
    const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    // The negative case is tested first, before `extra` is cast to an unsigned type. A stray
    // continuation byte or a sequence cut off by the end of the text consumes only its lead byte.
    if (extra < 0 || index + static_cast<std::size_t>(extra) > utf8.size())
        return '?';
    // The mask keeps the payload bits of the lead: 0x1F for one following byte, 0x0F for two, 0x07
    // for three.
    std::uint32_t code = lead & (0x3Fu >> extra);
    for (int k = 0; k < extra; ++k)
    {
        const std::uint8_t next = byte(index);
        // `index` still points at the offending byte, so the next call decodes it as a lead and a
        // valid character after a broken sequence is not lost.
        if ((next & 0xC0) != 0x80)
            return '?';
        code = (code << 6) | (next & 0x3Fu);
        ++index;
    }
    return code;
}

} // namespace engine
