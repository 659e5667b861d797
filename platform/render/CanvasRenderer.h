#pragma once

#include "platform/engine/math/Color.h"
#include "platform/engine/math/Rect.h"
#include "platform/render/FontAtlas.h"
#include "platform/render/GlFunctions.h"
#include "platform/render/ShaderProgram.h"

#include <map>
#include <memory>
#include <string_view>
#include <vector>

namespace engine
{

class Engine;

namespace ui
{
class Image;
class Text;
} // namespace ui

/// Draws the user interface over the frame: every canvas's images as alpha-blended rectangles in
/// their colour and every text label through a real font (DejaVu Sans), back to front in the
/// canvases' drawing order, clipped by masks. Created, used and destroyed while the context of
/// `gl` is current.
class CanvasRenderer
{
public:
    /// Null (logged) when the shader does not build. A missing font only leaves texts undrawn.
    static std::unique_ptr<CanvasRenderer> Create(const GlFunctions& gl);
    ~CanvasRenderer();
    CanvasRenderer(const CanvasRenderer&) = delete;
    CanvasRenderer& operator=(const CanvasRenderer&) = delete;

    /// Draws every canvas of `engine` over the `width` x `height` picture of `framebuffer`.
    void Draw(Engine& engine, GLuint framebuffer, int width, int height);

private:
    explicit CanvasRenderer(const GlFunctions& gl) : m_gl(&gl) {}

    struct Vertex
    {
        float x, y, u, v;
        float r, g, b, a;
    };

    void DrawImage(const ui::Image& image, const Rect& rect);
    void DrawText(const ui::Text& text, const Rect& rect, float scale);
    void AddQuad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, Color color);
    /// Draws the collected quads with `texture` and empties the batch.
    void Flush(GLuint texture);
    /// The atlas for a font size in pixels, built on first use; null without a font.
    const FontAtlas* AtlasFor(int pixelHeight);

    const GlFunctions* m_gl;
    std::unique_ptr<ShaderProgram> m_program;
    GLuint m_vertexArray = 0;
    GLuint m_vertexBuffer = 0;
    GLuint m_whiteTexture = 0;
    std::shared_ptr<const std::vector<std::uint8_t>> m_font;
    std::map<int, std::unique_ptr<FontAtlas>> m_atlases;
    std::vector<Vertex> m_batch;
};

} // namespace engine
