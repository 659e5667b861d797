#pragma once

#include "platform/engine/math/Vector2.h"
#include "platform/render/GlFunctions.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace engine
{

/// One RGBA texture that holds every picture the user interface draws: a white block for plain
/// rectangles, the sprites and the rasterised fonts. Sharing one texture lets the canvas renderer
/// draw a whole screen of widgets in one call. Pictures are packed in shelves (rows of rising
/// height) with a transparent gap between them, so filtering never bleeds a neighbour in.
/// Created, used and destroyed while the context of `gl` is current.
class CanvasAtlas
{
public:
    /// Width and height of the texture, pixels.
    static constexpr int Size = 2048;

    /// Where a picture lies in the texture, pixels from the top-left corner.
    struct Region
    {
        int x = 0, y = 0, width = 0, height = 0;
    };

    /// Null (logged) when the texture cannot be made.
    static std::unique_ptr<CanvasAtlas> Create(const GlFunctions& gl);
    ~CanvasAtlas();
    CanvasAtlas(const CanvasAtlas&) = delete;
    CanvasAtlas& operator=(const CanvasAtlas&) = delete;

    /// Packs a `width` x `height` picture (Rgba8, top row first) and uploads it; empty when it does
    /// not fit in the space left.
    std::optional<Region> Add(int width, int height, const std::uint8_t* rgba);
    /// Forgets every picture but the white block; the space is reused by the next additions.
    /// Regions handed out before are no longer valid (see Generation).
    void Clear();
    /// Grows with every Clear, so holders of regions know to add their pictures again.
    int Generation() const { return m_generation; }

    /// Texture coordinates of a point given in pixels from the texture's top-left corner.
    static Vector2 TexCoord(float x, float y) { return {x / Size, y / Size}; }
    /// Texture coordinates of a point inside the white block.
    Vector2 WhiteTexCoord() const;
    GLuint Texture() const { return m_texture; }

private:
    explicit CanvasAtlas(const GlFunctions& gl) : m_gl(&gl) {}

    const GlFunctions* m_gl;
    GLuint m_texture = 0;
    int m_shelfX = 0;      ///< where the next picture of the open shelf starts
    int m_shelfY = 0;      ///< top of the open shelf
    int m_shelfHeight = 0; ///< height of the tallest picture of the open shelf
    int m_generation = 0;
    Region m_white;
};

} // namespace engine
