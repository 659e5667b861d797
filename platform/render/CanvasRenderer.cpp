#include "platform/render/CanvasRenderer.h"

#include "platform/engine/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace engine
{
namespace
{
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
uniform sampler2D coverage;
out vec4 fragment;
void main()
{
    fragment = vec4(tint.rgb, tint.a * texture(coverage, texCoord).r);
}
)";

// Sizes of cached font atlases beyond which the oldest are dropped (animated font sizes would
// otherwise grow the cache without bound).
constexpr std::size_t MaxAtlases = 16;

std::vector<std::string_view> SplitLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i)
        if (i == text.size() || text[i] == '\n')
        {
            lines.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    return lines;
}
} // namespace

std::unique_ptr<CanvasRenderer> CanvasRenderer::Create(const GlFunctions& gl)
{
    std::unique_ptr<CanvasRenderer> canvas(new CanvasRenderer(gl));
    canvas->m_program = ShaderProgram::Create(gl, VertexSource, FragmentSource);
    if (!canvas->m_program)
        return nullptr;
    gl.GenVertexArrays(1, &canvas->m_vertexArray);
    gl.BindVertexArray(canvas->m_vertexArray);
    gl.GenBuffers(1, &canvas->m_vertexBuffer);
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

    // Plain rectangles sample a one-pixel texture of full coverage, so one shader draws both.
    const std::uint8_t white = 255;
    gl.GenTextures(1, &canvas->m_whiteTexture);
    gl.BindTexture(GL_TEXTURE_2D, canvas->m_whiteTexture);
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, &white);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    canvas->m_font = FontAtlas::ReadFontFile(FontAtlas::DefaultFontPath());
    return canvas;
}

CanvasRenderer::~CanvasRenderer()
{
    m_atlases.clear();
    if (m_whiteTexture != 0)
        m_gl->DeleteTextures(1, &m_whiteTexture);
    if (m_vertexBuffer != 0)
        m_gl->DeleteBuffers(1, &m_vertexBuffer);
    if (m_vertexArray != 0)
        m_gl->DeleteVertexArrays(1, &m_vertexArray);
}

void CanvasRenderer::Draw(Engine& engine, GLuint framebuffer, int width, int height)
{
    const std::vector<ui::CanvasItem> items = ui::Canvas::DrawList(engine);
    if (items.empty())
        return;
    const GlFunctions& gl = *m_gl;
    gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl.Viewport(0, 0, width, height);
    gl.Disable(GL_DEPTH_TEST);
    gl.Enable(GL_BLEND);
    gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    m_program->Use();
    gl.Uniform2f(m_program->UniformLocation("screenSize"), static_cast<float>(width),
                 static_cast<float>(height));
    gl.Uniform1i(m_program->UniformLocation("coverage"), 0);
    gl.ActiveTexture(GL_TEXTURE0);

    for (const ui::CanvasItem& item : items)
    {
        if (item.clipped)
        {
            gl.Enable(GL_SCISSOR_TEST);
            const auto x0 = static_cast<GLint>(std::floor(item.clip.XMin()));
            const auto y0 = static_cast<GLint>(std::floor(item.clip.YMin()));
            gl.Scissor(x0, y0, std::max(0, static_cast<GLint>(std::ceil(item.clip.XMax())) - x0),
                       std::max(0, static_cast<GLint>(std::ceil(item.clip.YMax())) - y0));
        }
        else
            gl.Disable(GL_SCISSOR_TEST);
        for (const auto& component : item.object->Components())
        {
            if (!component->IsActiveAndEnabled())
                continue;
            if (const auto* image = dynamic_cast<const ui::Image*>(component.get()))
                DrawImage(*image, item.screenRect);
            else if (const auto* text = dynamic_cast<const ui::Text*>(component.get()))
                DrawText(*text, item.screenRect, ui::Canvas::ScaleFactorOf(*item.object));
        }
    }
    gl.Disable(GL_SCISSOR_TEST);
    gl.Disable(GL_BLEND);
}

void CanvasRenderer::DrawImage(const ui::Image& image, const Rect& rect)
{
    Color color = image.GetColor();
    color.a = image.DrawnAlpha();
    if (color.a <= 0.0f)
        return;
    // A filled image (a gauge) shows its left part only.
    const float right = rect.XMin() + rect.width * image.FillAmount();
    AddQuad(rect.XMin(), rect.YMin(), right, rect.YMax(), 0, 0, 1, 1, color);
    Flush(m_whiteTexture);
}

void CanvasRenderer::DrawText(const ui::Text& text, const Rect& rect, float scale)
{
    Color color = text.GetColor();
    color.a = text.DrawnAlpha();
    const int pixelHeight = static_cast<int>(std::lround(static_cast<float>(text.FontSize()) * scale));
    if (color.a <= 0.0f || text.GetText().empty() || pixelHeight < 1)
        return;
    const FontAtlas* atlas = AtlasFor(pixelHeight);
    if (atlas == nullptr)
        return;
    const std::vector<std::string_view> lines = SplitLines(text.GetText());
    // The block of lines sits in the middle of the rectangle; y grows upwards on screen.
    const float blockHeight = atlas->LineHeight() * static_cast<float>(lines.size());
    float baseline = rect.YMin() + rect.height * 0.5f + blockHeight * 0.5f - atlas->Ascent();
    for (std::string_view line : lines)
    {
        const float lineWidth = atlas->LineWidth(line);
        float pen = rect.XMin();
        if (text.Alignment() == ui::TextAlignment::Center)
            pen = rect.XMin() + (rect.width - lineWidth) * 0.5f;
        else if (text.Alignment() == ui::TextAlignment::Right)
            pen = rect.XMax() - lineWidth;
        pen = std::round(pen);
        const float base = std::round(baseline);
        for (std::size_t i = 0; i < line.size();)
        {
            const FontAtlas::Quad q = atlas->Place(FontAtlas::NextCodepoint(line, i), pen);
            AddQuad(q.x0, base - q.y1, q.x1, base - q.y0, q.u0, q.v1, q.u1, q.v0, color);
        }
        baseline -= atlas->LineHeight();
    }
    Flush(atlas->Texture());
}

void CanvasRenderer::AddQuad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
                             Color color)
{
    const Vertex corners[4] = {{x0, y0, u0, v0, color.r, color.g, color.b, color.a},
                               {x1, y0, u1, v0, color.r, color.g, color.b, color.a},
                               {x1, y1, u1, v1, color.r, color.g, color.b, color.a},
                               {x0, y1, u0, v1, color.r, color.g, color.b, color.a}};
    for (int i : {0, 1, 2, 0, 2, 3})
        m_batch.push_back(corners[i]);
}

void CanvasRenderer::Flush(GLuint texture)
{
    if (m_batch.empty())
        return;
    const GlFunctions& gl = *m_gl;
    gl.BindTexture(GL_TEXTURE_2D, texture);
    gl.BindVertexArray(m_vertexArray);
    gl.BindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_batch.size() * sizeof(Vertex)), m_batch.data(),
                  GL_STREAM_DRAW);
    gl.DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(m_batch.size()));
    gl.BindVertexArray(0);
    m_batch.clear();
}

const FontAtlas* CanvasRenderer::AtlasFor(int pixelHeight)
{
    const auto found = m_atlases.find(pixelHeight);
    if (found != m_atlases.end())
        return found->second.get();
    if (!m_font || m_font->empty())
        return nullptr;
    if (m_atlases.size() >= MaxAtlases)
        m_atlases.clear();
    std::unique_ptr<FontAtlas> atlas = FontAtlas::Create(*m_gl, m_font, static_cast<float>(pixelHeight));
    const FontAtlas* raw = atlas.get();
    m_atlases.emplace(pixelHeight, std::move(atlas)); // a failed size stays null, tried once
    return raw;
}

} // namespace engine
