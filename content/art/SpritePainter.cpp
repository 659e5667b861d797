/*
 * Turns signed-distance shapes into pixels. Both Fill overloads and Cut go through Lay, which
 * measures the distance at pixel centres, converts it to coverage and then blends or erases. The
 * static shape functions keep no state and only return distances, so callers can combine them with
 * min and max before filling.
 */
#include "content/art/SpritePainter.h"

#include <algorithm>
#include <cmath>

namespace content
{
namespace
{
using engine::Color;
using engine::Vector2;

float Length(Vector2 v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

float Dot(Vector2 a, Vector2 b)
{
    return a.x * b.x + a.y * b.y;
}

/// Straight-alpha "over": `top` with coverage laid over `below`.
Color Over(Color top, float coverage, Color below)
{
    const float a = top.a * coverage;
    const float out = a + below.a * (1.0f - a);
    // Nothing visible on either side would mean dividing by zero below.
    if (out <= 0.0f)
        return {0, 0, 0, 0};
    // Dividing by the resulting alpha keeps the colour unweighted: half-covered white over an
    // empty pixel gives white at alpha 0.5, not grey.
    const auto mix = [&](float t, float b) { return (t * a + b * below.a * (1.0f - a)) / out; };
    return {mix(top.r, below.r), mix(top.g, below.g), mix(top.b, below.b), out};
}
} // namespace

SpritePainter::SpritePainter(int width, int height) : m_picture(width, height, engine::PixelFormat::Rgba8) {}

void SpritePainter::Fill(const Shape& shape, Color color)
{
    Lay(
        shape, [color](Vector2) { return color; }, false);
}

void SpritePainter::Fill(const Shape& shape, const Shade& shade)
{
    Lay(shape, shade, false);
}

void SpritePainter::Cut(const Shape& shape)
{
    Lay(
        shape,
        [](Vector2) {
            return Color{0, 0, 0, 0};
        },
        true);
}

void SpritePainter::Lay(const Shape& shape, const Shade& shade, bool cut)
{
    for (int y = 0; y < m_picture.Height(); ++y)
        for (int x = 0; x < m_picture.Width(); ++x)
        {
            const Vector2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            // A one-pixel ramp across the edge: half covered exactly on it.
            const float coverage = std::clamp(0.5f - shape(p), 0.0f, 1.0f);
            // Distances of 0.5 or more give no coverage, so the shade is not asked for a colour
            // there.
            if (coverage <= 0.0f)
                continue;
            const Color below = m_picture.GetPixel(x, y);
            if (cut)
                m_picture.SetPixel(x, y, {below.r, below.g, below.b, below.a * (1.0f - coverage)});
            else
                m_picture.SetPixel(x, y, Over(shade(p), coverage, below));
        }
}

float SpritePainter::Circle(Vector2 p, Vector2 centre, float radius)
{
    return Length(p - centre) - radius;
}

float SpritePainter::Ring(Vector2 p, Vector2 centre, float radius, float width)
{
    // Radius 106 and width 30 give -15 on the middle line and 0 at distances 91 and 121; the hole
    // is outside.
    return std::abs(Length(p - centre) - radius) - width * 0.5f;
}

float SpritePainter::RoundedBox(Vector2 p, Vector2 centre, Vector2 halfSize, float radius)
{
    // The box is shrunk by the radius and then grown back, which rounds the corners. With half
    // size 31 and radius 20, a point 31 above the centre has q = (-11, 20), so the result is 20 -
    // 20 = 0, on the edge. The radius must not exceed the smaller half size.
    const Vector2 q{std::abs(p.x - centre.x) - halfSize.x + radius,
                    std::abs(p.y - centre.y) - halfSize.y + radius};
    const Vector2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
    return Length(outside) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float SpritePainter::Capsule(Vector2 p, Vector2 a, Vector2 b, float radius)
{
    const Vector2 pa = p - a;
    const Vector2 ba = b - a;
    // The clamp stops at the end points, which makes the ends round. The tiny minimum divisor lets
    // `a` equal `b`; the shape is then a circle.
    const float along = std::clamp(Dot(pa, ba) / std::max(Dot(ba, ba), 1e-6f), 0.0f, 1.0f);
    return Length(pa - Vector2{ba.x * along, ba.y * along}) - radius;
}

float SpritePainter::Polygon(Vector2 p, std::span<const Vector2> corners)
{
    // Distance to the nearest edge, negative when an odd number of edges lie to the point's right.
    float nearest = 1e30f;
    bool inside = false;
    // `j` trails `i` by one and starts at the last corner, so the closing edge is included.
    for (std::size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++)
    {
        const Vector2 a = corners[j];
        const Vector2 b = corners[i];
        const Vector2 e = b - a;
        const Vector2 w = p - a;
        const float along = std::clamp(Dot(w, e) / std::max(Dot(e, e), 1e-6f), 0.0f, 1.0f);
        nearest = std::min(nearest, Length(w - Vector2{e.x * along, e.y * along}));
        // The first test holds only if the edge crosses the point's row, so e.y is not zero in the
        // division. A corner exactly on that row counts as not below it for both its edges, so a
        // crossing there is not counted twice.
        if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * e.x / e.y)
            inside = !inside;
    }
    return inside ? -nearest : nearest;
}

} // namespace content
