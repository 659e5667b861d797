#pragma once

#include "platform/engine/math/Color.h"
#include "platform/engine/math/Vector2.h"
#include "platform/engine/render/Image.h"

#include <functional>
#include <span>

namespace content
{

/// Paints a sprite from shapes given as signed distances: a shape is a function that answers, for
/// a point in pixels (origin at the top-left corner, y downwards), how far the point lies outside
/// the shape's edge (negative inside). Edges come out anti-aliased, layers are laid over each other
/// back to front, and the result is a straight-alpha Rgba8 picture.
class SpritePainter
{
public:
    using Shape = std::function<float(engine::Vector2)>;
    using Shade = std::function<engine::Color(engine::Vector2)>;

    /// A transparent `width` x `height` picture.
    SpritePainter(int width, int height);

    /// Lays `color` over the picture wherever `shape` covers it.
    void Fill(const Shape& shape, engine::Color color);
    /// Lays the colour `shade` gives for each point over the picture wherever `shape` covers it.
    void Fill(const Shape& shape, const Shade& shade);
    /// Clears the picture back to transparent wherever `shape` covers it (holes, cut-outs).
    void Cut(const Shape& shape);

    /// The picture painted so far.
    const engine::Image& Picture() const { return m_picture; }

    // Shapes. Distances are in pixels.
    static float Circle(engine::Vector2 p, engine::Vector2 centre, float radius);
    /// A ring of `width` around the circle of `radius`.
    static float Ring(engine::Vector2 p, engine::Vector2 centre, float radius, float width);
    /// A rectangle with corners rounded by `radius`, from its centre and half size.
    static float RoundedBox(engine::Vector2 p, engine::Vector2 centre, engine::Vector2 halfSize,
                            float radius);
    /// A line from `a` to `b` with round ends, `radius` thick on either side.
    static float Capsule(engine::Vector2 p, engine::Vector2 a, engine::Vector2 b, float radius);
    /// A closed polygon through `corners` (either winding).
    static float Polygon(engine::Vector2 p, std::span<const engine::Vector2> corners);

private:
    void Lay(const Shape& shape, const Shade& shade, bool cut);

    engine::Image m_picture;
};

} // namespace content
