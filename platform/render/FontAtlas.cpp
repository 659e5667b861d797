#include "platform/render/FontAtlas.h"

#include "platform/engine/Log.h"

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
    if (bytes.empty())
        Log::Error("Cannot read the font \"" + path.string() + "\"; texts will not be drawn");
    return std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
}

std::unique_ptr<FontAtlas> FontAtlas::Create(const GlFunctions& gl,
                                             std::shared_ptr<const std::vector<std::uint8_t>> font,
                                             float pixelHeight)
{
    if (!font || font->empty())
        return nullptr;
    const unsigned char* data = font->data();
    stbtt_fontinfo info;
    const int offset = stbtt_GetFontOffsetForIndex(data, 0);
    if (offset < 0 || stbtt_InitFont(&info, data, offset) == 0)
    {
        Log::Error("The font data is not a usable TrueType font");
        return nullptr;
    }
    const float height = std::clamp(pixelHeight, 4.0f, 256.0f);
    std::unique_ptr<FontAtlas> atlas(new FontAtlas(gl));
    atlas->m_font = std::move(font);
    atlas->m_packedChars.resize(sizeof(stbtt_packedchar) * CharCount);
    auto* chars = reinterpret_cast<stbtt_packedchar*>(atlas->m_packedChars.data());

    // Start small and double until every character fits.
    std::vector<std::uint8_t> pixels;
    int size = 256;
    for (; size <= 4096; size *= 2)
    {
        pixels.assign(static_cast<std::size_t>(size) * static_cast<std::size_t>(size), 0);
        stbtt_pack_context pack;
        if (stbtt_PackBegin(&pack, pixels.data(), size, size, 0, 1, nullptr) == 0)
            return nullptr;
        const int packed = stbtt_PackFontRange(&pack, data, 0, height, FirstChar, CharCount, chars);
        stbtt_PackEnd(&pack);
        if (packed != 0)
            break;
    }
    if (size > 4096)
    {
        Log::Error("The font does not fit a texture at " + std::to_string(height) + " pixels");
        return nullptr;
    }
    atlas->m_size = size;
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
    const float scale = stbtt_ScaleForPixelHeight(&info, height);
    atlas->m_ascent = static_cast<float>(ascent) * scale;
    atlas->m_descent = static_cast<float>(descent) * scale;
    atlas->m_lineGap = static_cast<float>(lineGap) * scale;

    gl.GenTextures(1, &atlas->m_texture);
    gl.BindTexture(GL_TEXTURE_2D, atlas->m_texture);
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_R8, size, size, 0, GL_RED, GL_UNSIGNED_BYTE, pixels.data());
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return atlas;
}

FontAtlas::~FontAtlas()
{
    if (m_texture != 0)
        m_gl->DeleteTextures(1, &m_texture);
}

FontAtlas::Quad FontAtlas::Place(std::uint32_t codepoint, float& penX) const
{
    const bool known = codepoint >= FirstChar && codepoint < FirstChar + CharCount;
    const int index = static_cast<int>(known ? codepoint : '?') - FirstChar;
    const auto* chars = reinterpret_cast<const stbtt_packedchar*>(m_packedChars.data());
    float y = 0.0f;
    stbtt_aligned_quad q;
    stbtt_GetPackedQuad(chars, m_size, m_size, index, &penX, &y, &q, 1);
    return {q.x0, q.y0, q.x1, q.y1, q.s0, q.t0, q.s1, q.t1};
}

float FontAtlas::LineWidth(std::string_view utf8) const
{
    float pen = 0.0f;
    for (std::size_t i = 0; i < utf8.size();)
        Place(NextCodepoint(utf8, i), pen);
    return pen;
}

std::uint32_t FontAtlas::NextCodepoint(std::string_view utf8, std::size_t& index)
{
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(utf8[i]); };
    const std::uint8_t lead = byte(index++);
    if (lead < 0x80)
        return lead;
    const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    if (extra < 0 || index + static_cast<std::size_t>(extra) > utf8.size())
        return '?';
    std::uint32_t code = lead & (0x3Fu >> extra);
    for (int k = 0; k < extra; ++k)
    {
        const std::uint8_t next = byte(index);
        if ((next & 0xC0) != 0x80)
            return '?';
        code = (code << 6) | (next & 0x3Fu);
        ++index;
    }
    return code;
}

} // namespace engine
