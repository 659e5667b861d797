/*
 * Turns the interface's items into textured, coloured triangles and draws them over a framebuffer.
 * Draw sets the GL state once, walks the items in order and hands images and texts to DrawImage
 * and DrawText, which cut them into quads for AddQuad. The quads gather in m_batch, and Flush
 * sends them out when the clip changes, before the shared texture is emptied, and once at the end.
 * SpriteRegion and FontFor place pictures in that texture on demand and compare generation numbers
 * to notice that an earlier placement is gone. Flush relies on the program, vertex array and
 * buffer that Draw has bound, so the drawing helpers work only inside Draw.
 */
#include "platform/render/CanvasRenderer.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/SpriteLibrary.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace engine
{
namespace
{
// Positions arrive in pixels with the origin at the bottom left, and dividing by screenSize maps
// them to -1..1: on an 800 pixel wide screen x = 400 becomes 0 and x = 800 becomes 1.
constexpr const char* VertexSource = R"(#version 330 core
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 uv;
layout(location = 2) in vec4 color;
uniform vec2 screenSize;
out vec2 texCoord;
out vec4 tint;
void main()
{
    texCoord = uv;
    tint = color;
    gl_Position = vec4(position / screenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

constexpr const char* FragmentSource = R"(#version 330 core
in vec2 texCoord;
in vec4 tint;
uniform sampler2D pictures;
out vec4 fragment;
void main()
{
    fragment = tint * texture(pictures, texCoord);
}
)";

// Sizes of cached fonts beyond which all are dropped (animated font sizes would otherwise grow the
// cache without bound).
constexpr std::size_t MaxFonts = 16;
// Tallest glyphs rasterised, pixels; taller text enlarges these.
constexpr int MaxRasterHeight = 96;

// The views point into `text`, which must outlive them.
std::vector<std::string_view> SplitLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    // Running one step past the last character closes the final line without a special case:
    // "a\nb" gives two lines, "a\n" gives "a" and an empty line, and an empty text gives one empty
    // line.
    for (std::size_t i = 0; i <= text.size(); ++i)
        if (i == text.size() || text[i] == '\n')
        {
            lines.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    return lines;
}

/// Cuts the edges of a sprite's cells: screen positions from `low` to `high` with a kept `border`
/// at each end (never more than half the span).
std::array<float, 4> CellEdges(float low, float high, float border)
{
    // With low 0, high 10 and border 8, b becomes 5 and the edges are 0, 5, 5, 10. The middle cell
    // then has no width, and AddQuad drops it.
    const float b = std::min(border, (high - low) * 0.5f);
    return {low, low + b, high - b, high};
}
} // namespace

std::unique_ptr<CanvasRenderer> CanvasRenderer::Create(const GlFunctions& gl)
{
    // Returning early destroys this half-built object, whose destructor skips the handles that are
    // still 0.
    std::unique_ptr<CanvasRenderer> canvas(new CanvasRenderer(gl));
    canvas->m_program = ShaderProgram::Create(gl, VertexSource, FragmentSource);
    if (!canvas->m_program)
        return nullptr;
    canvas->m_atlas = CanvasAtlas::Create(gl);
    if (!canvas->m_atlas)
        return nullptr;
    canvas->m_screenSizeLocation = canvas->m_program->UniformLocation("screenSize");
    canvas->m_textureLocation = canvas->m_program->UniformLocation("pictures");
    gl.GenVertexArrays(1, &canvas->m_vertexArray);
    gl.BindVertexArray(canvas->m_vertexArray);
    gl.GenBuffers(1, &canvas->m_vertexBuffer);
    // The buffer must be bound before the VertexAttribPointer calls, because each of them records
    // the buffer bound at that moment in the vertex array.
    gl.BindBuffer(GL_ARRAY_BUFFER, canvas->m_vertexBuffer);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    gl.EnableVertexAttribArray(0);
    gl.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                           reinterpret_cast<const void*>(offsetof(Vertex, x)));
    gl.EnableVertexAttribArray(1);
    gl.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                           reinterpret_cast<const void*>(offsetof(Vertex, u)));
    gl.EnableVertexAttribArray(2);
    gl.VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                           reinterpret_cast<const void*>(offsetof(Vertex, r)));
    gl.BindVertexArray(0);
    canvas->m_font = FontAtlas::ReadFontFile(FontAtlas::DefaultFontPath());
    return canvas;
}

CanvasRenderer::~CanvasRenderer()
{
    m_fonts.clear();
    m_atlas.reset();
    if (m_vertexBuffer != 0)
        m_gl->DeleteBuffers(1, &m_vertexBuffer);
    if (m_vertexArray != 0)
        m_gl->DeleteVertexArrays(1, &m_vertexArray);
}

void CanvasRenderer::Draw(Engine& engine, GLuint framebuffer, int width, int height)
{
    // Reset before the early return, so LastStats reports zeros for a frame without items.
    m_stats = {};
    const std::vector<ui::CanvasItem> items = ui::Canvas::DrawList(engine);
    if (items.empty())
        return;
    const GlFunctions& gl = *m_gl;
    gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl.Viewport(0, 0, width, height);
    gl.Disable(GL_DEPTH_TEST);
    gl.Disable(GL_SCISSOR_TEST);
    gl.Enable(GL_BLEND);
    // Alpha gets its own factors so that the target's coverage is kept: half-transparent colour
    // over an opaque pixel gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.75.
    gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    m_program->Use();
    gl.Uniform2f(m_screenSizeLocation, static_cast<float>(width), static_cast<float>(height));
    gl.Uniform1i(m_textureLocation, 0);
    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindTexture(GL_TEXTURE_2D, m_atlas->Texture());
    gl.BindVertexArray(m_vertexArray);
    // A vertex array does not restore the GL_ARRAY_BUFFER binding, and Flush uploads to whatever
    // buffer is bound there.
    gl.BindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
    // Must agree with the scissor test disabled above, since UseClip touches GL only when an item
    // differs from this remembered state.
    m_clipOn = false;

    for (const ui::CanvasItem& item : items)
        for (const auto& component : item.object->Components())
        {
            if (!component->IsActiveAndEnabled())
                continue;
            if (const auto* image = dynamic_cast<const ui::Image*>(component.get()))
                DrawImage(*image, item, ui::Canvas::ScaleFactorOf(*item.object));
            else if (const auto* text = dynamic_cast<const ui::Text*>(component.get()))
                DrawText(*text, item, ui::Canvas::ScaleFactorOf(*item.object));
        }
    // No later clip change will push out the last batch.
    Flush();
    gl.BindVertexArray(0);
    gl.Disable(GL_SCISSOR_TEST);
    gl.Disable(GL_BLEND);
}

void CanvasRenderer::DrawImage(const ui::Image& image, const ui::CanvasItem& item, float scale)
{
    // A fully transparent image leaves before the sprite lookup, so it takes no room in the
    // texture and is not counted as a widget.
    const Color color = image.DrawnColor();
    if (color.a <= 0.0f)
        return;
    // The fill only sets the cutting edge `right`: a rectangle from 100 to 300 filled to 0.25 is
    // cut at 150.
    const Rect& rect = item.screenRect;
    // A filled image (a gauge) shows its left part only.
    const float right = rect.XMin() + rect.width * image.FillAmount();
    // A plain rectangle results from an empty name, a name the library lacks, or a sprite that
    // cannot be placed; SpriteRegion gives its own warning for the last.
    const ui::Sprite* sprite = image.Sprite().empty() ? nullptr : ui::SpriteLibrary::Find(image.Sprite());
    const CanvasAtlas::Region* region = sprite ? SpriteRegion(image.Sprite()) : nullptr;
    if (!image.Sprite().empty() && !sprite)
        WarnOnce(image.Sprite(), "Sprite \"" + image.Sprite() +
                                     "\" is not in the sprite library; a plain "
                                     "rectangle is drawn");
    ++m_stats.widgets;
    if (!region)
    {
        // All four corners use the same texture point, so cutting the quad at `right` cannot shift
        // its texture coordinates.
        const Vector2 white = m_atlas->WhiteTexCoord();
        AddQuad(item,
                {rect.XMin(), rect.YMin(), rect.XMax(), rect.YMax(), white.x, white.y, white.x, white.y},
                color, right);
        return;
    }
    // Nine cells: the corners keep their size, the edges stretch one way, the middle both ways.
    const auto border = static_cast<float>(sprite->border);
    // On screen the border grows with the canvas scale, while the texture coordinates below use it
    // unscaled: a border of 8 at scale 2 stretches 8 sprite pixels over 16 screen pixels.
    const std::array<float, 4> xs = CellEdges(rect.XMin(), rect.XMax(), border * scale);
    const std::array<float, 4> ys = CellEdges(rect.YMin(), rect.YMax(), border * scale);
    const auto left = static_cast<float>(region->x);
    const auto top = static_cast<float>(region->y);
    const auto w = static_cast<float>(region->width);
    const auto h = static_cast<float>(region->height);
    // For a region at x = 100, 32 wide with a border of 8, the cuts lie at 100, 108, 124 and 132.
    const std::array<float, 4> us = {left, left + border, left + w - border, left + w};
    const std::array<float, 4> vs = {top + h, top + h - border, top + border, top}; // bottom row first
    const int cells = sprite->border > 0 ? 3 : 1;
    for (int row = 0; row < cells; ++row)
        for (int column = 0; column < cells; ++column)
        {
            // A sprite without a border is one cell from edge 0 to edge 3; otherwise each cell
            // spans two neighbouring edges.
            const int c0 = cells == 1 ? 0 : column, c1 = cells == 1 ? 3 : column + 1;
            const int r0 = cells == 1 ? 0 : row, r1 = cells == 1 ? 3 : row + 1;
            const Vector2 a = CanvasAtlas::TexCoord(us[c0], vs[r0]);
            const Vector2 b = CanvasAtlas::TexCoord(us[c1], vs[r1]);
            // Every cell gets the same `right`, so AddQuad drops the cells beyond the fill and
            // shortens the one it crosses.
            AddQuad(item, {xs[c0], ys[r0], xs[c1], ys[r1], a.x, a.y, b.x, b.y}, color, right);
        }
}

void CanvasRenderer::DrawText(const ui::Text& text, const ui::CanvasItem& item, float scale)
{
    const Color color = text.DrawnColor();
    const int pixelHeight = static_cast<int>(std::lround(static_cast<float>(text.FontSize()) * scale));
    if (color.a <= 0.0f || text.GetText().empty() || pixelHeight < 1)
        return;
    // Very large text is drawn from a smaller rasterisation, enlarged: one size of that height
    // would fill most of the texture by itself.
    const int rasterHeight = std::min(pixelHeight, MaxRasterHeight);
    // A height of 240 is rasterised at 96 and enlarged by k = 2.5. Everything measured by the font
    // is in raster pixels and needs this factor.
    const float k = static_cast<float>(pixelHeight) / static_cast<float>(rasterHeight);
    // Fetched before any quad of this text is added, because placing the font may empty the
    // texture and move its glyphs.
    const FontAtlas* font = FontFor(rasterHeight);
    if (font == nullptr)
        return;
    ++m_stats.widgets;
    const Rect& rect = item.screenRect;
    const std::vector<std::string_view> lines = SplitLines(text.GetText());
    // The block of lines sits in the middle of the rectangle; y grows upwards on screen.
    const float lineHeight = font->LineHeight() * k;
    const float blockHeight = lineHeight * static_cast<float>(lines.size());
    // With the centre at 100, two lines of 20 and an ascent of 15, the first baseline is 100 + 20
    // - 15 = 105 and the second 85.
    float baseline = rect.YMin() + rect.height * 0.5f + blockHeight * 0.5f - font->Ascent() * k;
    for (std::string_view line : lines)
    {
        const float lineWidth = font->LineWidth(line) * k;
        float start = rect.XMin();
        if (text.Alignment() == ui::TextAlignment::Center)
            start = rect.XMin() + (rect.width - lineWidth) * 0.5f;
        else if (text.Alignment() == ui::TextAlignment::Right)
            start = rect.XMax() - lineWidth;
        // Whole pixels keep unscaled glyphs from being blurred by filtering. The baseline is
        // rounded into a separate variable, so the rounding does not add up from line to line.
        start = std::round(start);
        const float base = std::round(baseline);
        float pen = 0.0f; // raster pixels along the line
        for (std::size_t i = 0; i < line.size();)
        {
            // The loop has no step of its own; NextCodepoint moves `i` past the character it
            // reads, which may be several bytes long.
            const FontAtlas::Quad q = font->Place(FontAtlas::NextCodepoint(line, i), pen);
            const float x1 = start + q.x1 * k;
            // Glyph y counts downwards from the baseline, so q.y1 gives the lower edge and goes
            // with v1. Passing x1 as `right` means that glyphs are not cut.
            AddQuad(item, {start + q.x0 * k, base - q.y1 * k, x1, base - q.y0 * k, q.u0, q.v1, q.u1, q.v0},
                    color, x1);
        }
        baseline -= lineHeight;
    }
}

void CanvasRenderer::AddQuad(const ui::CanvasItem& item, Quad q, Color color, float right)
{
    // Also drops quads without width, such as those of collapsed sprite cells.
    if (q.x0 >= right || q.x1 <= q.x0)
        return;
    if (q.x1 > right)
    {
        // Shortens the texture part in proportion, before x1 is overwritten: a quad from 0 to 100
        // with u from 0.2 to 0.6, cut at 25, ends at u = 0.3.
        q.u1 = q.u0 + (q.u1 - q.u0) * (right - q.x0) / (q.x1 - q.x0);
        q.x1 = right;
    }
    // Must come before the new vertices are added, since a clip change draws the batch under the
    // old scissor. Dropped quads never get here and cause no change.
    UseClip(item);
    Vector2 corners[4] = {{q.x0, q.y0}, {q.x1, q.y0}, {q.x1, q.y1}, {q.x0, q.y1}};
    // Turning comes after the cut, which works along the unturned x axis.
    if (item.turn != 0.0f)
        for (Vector2& corner : corners)
            corner = item.TurnedPoint(corner);
    const float us[4] = {q.u0, q.u1, q.u1, q.u0};
    const float vs[4] = {q.v0, q.v0, q.v1, q.v1};
    // Two triangles sharing the diagonal from corner 0 to corner 2, so each quad takes six
    // vertices and no index buffer.
    for (int i : {0, 1, 2, 0, 2, 3})
        m_batch.push_back({corners[i].x, corners[i].y, us[i], vs[i], color.r, color.g, color.b, color.a});
}

void CanvasRenderer::UseClip(const ui::CanvasItem& item)
{
    // Between two unclipped items the stored rectangles do not matter.
    if (item.clipped == m_clipOn && (!item.clipped || item.clip == m_clipRect))
        return;
    Flush();
    ++m_stats.clipChanges;
    m_clipOn = item.clipped;
    m_clipRect = item.clip;
    const GlFunctions& gl = *m_gl;
    if (!m_clipOn)
    {
        gl.Disable(GL_SCISSOR_TEST);
        return;
    }
    gl.Enable(GL_SCISSOR_TEST);
    // Rounds outwards so that partly covered pixels stay visible: 10.4 to 20.2 becomes x0 = 10 and
    // a width of 21 - 10 = 11. The width and height are held at 0 because GL rejects negative
    // ones.
    const auto x0 = static_cast<GLint>(std::floor(m_clipRect.XMin()));
    const auto y0 = static_cast<GLint>(std::floor(m_clipRect.YMin()));
    gl.Scissor(x0, y0, std::max(0, static_cast<GLint>(std::ceil(m_clipRect.XMax())) - x0),
               std::max(0, static_cast<GLint>(std::ceil(m_clipRect.YMax())) - y0));
}

void CanvasRenderer::Flush()
{
    if (m_batch.empty())
        return;
    const GlFunctions& gl = *m_gl;
    // Specifying the whole store anew lets the driver supply fresh memory while earlier draws may
    // still read the old contents.
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_batch.size() * sizeof(Vertex)), m_batch.data(),
                  GL_STREAM_DRAW);
    gl.DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(m_batch.size()));
    ++m_stats.drawCalls;
    m_batch.clear();
}

void CanvasRenderer::RebuildTexture()
{
    // What is collected still points at the pictures about to be overwritten: draw it first.
    Flush();
    // The generation is read after clearing, so SpriteRegion accepts the emptied map as current.
    // Fonts are not touched here; FontFor places each again when it is next asked for.
    m_atlas->Clear();
    m_sprites.clear();
    m_spritesGeneration = m_atlas->Generation();
    ++m_stats.textureRebuilds;
}

const CanvasAtlas::Region* CanvasRenderer::SpriteRegion(std::string_view name)
{
    // A new texture generation makes the stored places invalid, and a new library revision may
    // mean different pixels under the same name.
    if (m_spritesGeneration != m_atlas->Generation() || m_spritesRevision != ui::SpriteLibrary::Revision())
    {
        m_sprites.clear();
        m_spritesGeneration = m_atlas->Generation();
        m_spritesRevision = ui::SpriteLibrary::Revision();
    }
    // Map entries do not move when others are added, so the returned pointer holds until m_sprites
    // is next cleared.
    if (const auto found = m_sprites.find(name); found != m_sprites.end())
        return &found->second;
    const ui::Sprite* sprite = ui::SpriteLibrary::Find(name);
    if (!sprite)
        return nullptr;
    const engine::Image& pixels = sprite->pixels;
    std::optional<CanvasAtlas::Region> region = m_atlas->Add(pixels.Width(), pixels.Height(), pixels.Data());
    if (!region)
    {
        RebuildTexture();
        region = m_atlas->Add(pixels.Width(), pixels.Height(), pixels.Data());
    }
    // A second failure, on an emptied texture, means that the sprite cannot fit even alone.
    if (!region)
    {
        WarnOnce(std::string(name),
                 "Sprite \"" + std::string(name) + "\" is too large for the interface texture");
        return nullptr;
    }
    return &m_sprites.emplace(std::string(name), *region).first->second;
}

const FontAtlas* CanvasRenderer::FontFor(int pixelHeight)
{
    auto found = m_fonts.find(pixelHeight);
    if (found == m_fonts.end())
    {
        if (!m_font || m_font->empty())
            return nullptr;
        // Dropped before the new size is added, so at most MaxFonts sizes are held.
        if (m_fonts.size() >= MaxFonts)
            m_fonts.clear();
        // A size that fails stays null, tried once.
        found =
            m_fonts.emplace(pixelHeight, FontAtlas::Create(m_font, static_cast<float>(pixelHeight))).first;
    }
    FontAtlas* font = found->second.get();
    // PlaceIn runs only for a font not placed in the current generation; its failure leads to one
    // rebuild and one more try.
    if (font && font->PlacedGeneration() != m_atlas->Generation() && !font->PlaceIn(*m_atlas))
    {
        RebuildTexture();
        if (!font->PlaceIn(*m_atlas))
            return nullptr;
    }
    return font;
}

void CanvasRenderer::WarnOnce(const std::string& key, const std::string& message)
{
    // insert reports true only for a new key. Both sprite warnings use the sprite's name, so one
    // name is logged at most once by this renderer.
    if (m_warned.insert(key).second)
        Log::Warning(message);
}

} // namespace engine
