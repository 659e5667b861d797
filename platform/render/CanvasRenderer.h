#pragma once

#include "platform/engine/math/Color.h"
#include "platform/engine/math/Rect.h"
#include "platform/render/CanvasAtlas.h"
#include "platform/render/FontAtlas.h"
#include "platform/render/GlFunctions.h"
#include "platform/render/ShaderProgram.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

class Engine;

namespace ui
{
class Image;
class Text;
struct CanvasItem;
} // namespace ui

/// Draws the user interface over the frame: every canvas's images (sprites from the sprite
/// library, or plain rectangles in their colour) and text labels (DejaVu Sans), back to front in
/// the canvases' drawing order, turned with their objects and clipped by masks. Every picture
/// lives in one texture, so the quads of consecutive widgets collect in one batch that is drawn
/// only where the clip changes. Created, used and destroyed while the context of `gl` is current.
class CanvasRenderer
{
public:
    /// What one Draw call did.
    struct Stats
    {
        int drawCalls = 0;       ///< batches drawn
        int widgets = 0;         ///< images and texts that put something on screen
        int clipChanges = 0;     ///< times the scissor was switched on, off or moved
        int textureRebuilds = 0; ///< times the texture ran full and was filled afresh
    };

    /// Null (logged) when the shader or the texture cannot be made. A missing font only leaves
    /// texts undrawn.
    static std::unique_ptr<CanvasRenderer> Create(const GlFunctions& gl);
    ~CanvasRenderer();
    CanvasRenderer(const CanvasRenderer&) = delete;
    CanvasRenderer& operator=(const CanvasRenderer&) = delete;

    /// Draws every canvas of `engine` over the `width` x `height` picture of `framebuffer`.
    void Draw(Engine& engine, GLuint framebuffer, int width, int height);
    /// What the last Draw did.
    const Stats& LastStats() const { return m_stats; }

private:
    explicit CanvasRenderer(const GlFunctions& gl) : m_gl(&gl) {}

    struct Vertex
    {
        float x, y, u, v;
        float r, g, b, a;
    };
    /// A rectangle on screen and the part of the texture drawn into it (texture coordinates).
    struct Quad
    {
        float x0, y0, x1, y1;
        float u0, v0, u1, v1;
    };

    void DrawImage(const ui::Image& image, const ui::CanvasItem& item, float scale);
    void DrawText(const ui::Text& text, const ui::CanvasItem& item, float scale);
    /// Adds a quad of `item`, cut at `right` (filled images), turned with the item.
    void AddQuad(const ui::CanvasItem& item, Quad quad, Color color, float right);
    /// Switches the scissor to the item's clip, drawing the batch first when it changes.
    void UseClip(const ui::CanvasItem& item);
    /// Draws the collected quads and empties the batch.
    void Flush();
    /// Draws what is collected and empties the texture, for pictures that no longer fit.
    void RebuildTexture();
    /// Where the sprite lies in the texture (pixels), placing it on first use; null when the
    /// library has no such sprite or it does not fit.
    const CanvasAtlas::Region* SpriteRegion(std::string_view name);
    /// The font at a size in pixels, placed in the texture; null without a font.
    const FontAtlas* FontFor(int pixelHeight);
    /// Logs `message` the first time it is asked for `key` (pictures missing every frame).
    void WarnOnce(const std::string& key, const std::string& message);

    const GlFunctions* m_gl;
    std::unique_ptr<ShaderProgram> m_program;
    GLint m_screenSizeLocation = -1;
    GLint m_textureLocation = -1;
    GLuint m_vertexArray = 0;
    GLuint m_vertexBuffer = 0;
    std::unique_ptr<CanvasAtlas> m_atlas;
    std::shared_ptr<const std::vector<std::uint8_t>> m_font;
    std::map<int, std::unique_ptr<FontAtlas>> m_fonts;
    std::map<std::string, CanvasAtlas::Region, std::less<>> m_sprites; ///< placed in this generation
    int m_spritesGeneration = -1;        ///< texture generation m_sprites belong to
    std::uint64_t m_spritesRevision = 0; ///< library revision m_sprites were placed from
    std::set<std::string> m_warned;
    std::vector<Vertex> m_batch;
    bool m_clipOn = false;
    Rect m_clipRect;
    Stats m_stats;
};

} // namespace engine
