#include "platform/render/CanvasAtlas.h"

#include "platform/engine/Log.h"

#include <algorithm>
#include <vector>

namespace engine
{
namespace
{
/// Transparent pixels between pictures: linear filtering reads one texel beyond a picture's edge.
constexpr int Gap = 2;
/// Side of the white block at the top-left corner; sampling its centre gives pure white.
constexpr int WhiteSide = 3;
} // namespace

std::unique_ptr<CanvasAtlas> CanvasAtlas::Create(const GlFunctions& gl)
{
    std::unique_ptr<CanvasAtlas> atlas(new CanvasAtlas(gl));
    gl.GenTextures(1, &atlas->m_texture);
    if (atlas->m_texture == 0)
    {
        Log::Error("The user interface texture cannot be created");
        return nullptr;
    }
    gl.BindTexture(GL_TEXTURE_2D, atlas->m_texture);
    const std::vector<std::uint8_t> clear(static_cast<std::size_t>(Size) * Size * 4, 0);
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, Size, Size, 0, GL_RGBA, GL_UNSIGNED_BYTE, clear.data());
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    atlas->Clear();
    return atlas;
}

CanvasAtlas::~CanvasAtlas()
{
    if (m_texture != 0)
        m_gl->DeleteTextures(1, &m_texture);
}

std::optional<CanvasAtlas::Region> CanvasAtlas::Add(int width, int height, const std::uint8_t* rgba)
{
    if (width <= 0 || height <= 0 || width + Gap > Size || rgba == nullptr)
        return std::nullopt;
    if (m_shelfX + width + Gap > Size)
    {
        // The open shelf is full: open the next one below it.
        m_shelfY += m_shelfHeight + Gap;
        m_shelfX = 0;
        m_shelfHeight = 0;
    }
    if (m_shelfY + height + Gap > Size)
        return std::nullopt;
    const Region region{m_shelfX + Gap, m_shelfY + Gap, width, height};
    m_shelfX += width + Gap;
    m_shelfHeight = std::max(m_shelfHeight, height);

    const GlFunctions& gl = *m_gl;
    gl.BindTexture(GL_TEXTURE_2D, m_texture);
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl.TexSubImage2D(GL_TEXTURE_2D, 0, region.x, region.y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return region;
}

void CanvasAtlas::Clear()
{
    // Old pictures stay in the texture until overwritten: nobody holds a region into them any more.
    m_shelfX = 0;
    m_shelfY = 0;
    m_shelfHeight = 0;
    ++m_generation;
    const std::vector<std::uint8_t> white(WhiteSide * WhiteSide * 4, 255);
    m_white = *Add(WhiteSide, WhiteSide, white.data());
}

Vector2 CanvasAtlas::WhiteTexCoord() const
{
    return TexCoord(static_cast<float>(m_white.x) + WhiteSide * 0.5f,
                    static_cast<float>(m_white.y) + WhiteSide * 0.5f);
}

} // namespace engine
