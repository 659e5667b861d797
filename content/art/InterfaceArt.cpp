/*
 * Draws the button face, wheel, pedals, lock, star and menu background as layered shapes and puts
 * them in the sprite library. AddToLibrary runs the Paint functions once; each sets up a
 * SpritePainter, fills shapes from back to front and passes the result to Add. Later fills cover
 * earlier ones, so the order of the Fill calls is part of the picture. Coordinates are pixels,
 * with y growing downwards.
 */
#include "content/art/InterfaceArt.h"

#include "content/art/SpritePainter.h"
#include "platform/ui/SpriteLibrary.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace content
{
namespace
{
using engine::Color;
using engine::Vector2;
using P = SpritePainter;

constexpr float kPi = 3.14159265f;

Color Mix(Color a, Color b, float t)
{
    // The clamp lets a gradient ask for points outside its range and get the nearer end colour.
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

/// A shade running from `top` at row `from` to `bottom` at row `to`.
P::Shade VerticalGradient(Color top, Color bottom, float from, float to)
{
    // The row becomes a fraction of the range: from 4 to 60, row 32 gives 28 / 56 = 0.5. The two
    // limits must differ, because their difference is the divisor. Capturing by value matters, as
    // the returned shade outlives this call's parameters.
    return [=](Vector2 p) { return Mix(top, bottom, (p.y - from) / (to - from)); };
}

void Add(const char* name, const SpritePainter& painter, int border = 0)
{
    engine::ui::SpriteLibrary::Add(name, {painter.Picture(), border});
}

void PaintButton()
{
    // Light greys, so each button's colour tints it; the corners stay round at any size.
    constexpr int kSide = 64;
    constexpr Vector2 kCentre{32, 32};
    SpritePainter painter(kSide, kSide);
    painter.Fill(
        [](Vector2 p) {
            return P::RoundedBox(p, kCentre, {31, 31}, 20);
        },
        Color{0.55f, 0.55f, 0.58f, 1});
    // The face is 3 pixels smaller on each side than the rim shape, and its radius shrinks by the
    // same 3 (20 to 17), so the rim stays equally wide round the corners. The face spans rows 32 -
    // 28 = 4 to 60, which are the gradient's limits.
    painter.Fill(
        [](Vector2 p) {
            return P::RoundedBox(p, kCentre, {28, 28}, 17);
        },
        VerticalGradient({1, 1, 1, 1}, {0.78f, 0.78f, 0.8f, 1}, 4, 60));
    // A soft light along the upper edge.
    painter.Fill([](Vector2 p) { return P::RoundedBox(p, {32, 12}, {22, 4}, 4); }, Color{1, 1, 1, 0.35f});
    // The rounded corners end 1 + 20 = 21 pixels in from the side, so a border of 22 keeps the
    // whole curve in the corner cells, which do not stretch.
    Add(InterfaceArt::kButton, painter, 22);
}

void PaintSteeringWheel()
{
    constexpr Vector2 c{128, 128};
    SpritePainter painter(256, 256);
    const Color rubber{0.13f, 0.14f, 0.16f, 1};
    const Color spoke{0.30f, 0.31f, 0.34f, 1};
    const Color chrome{0.72f, 0.74f, 0.78f, 1};
    const Color orange{0.98f, 0.58f, 0.12f, 1};
    // Spokes first: the rim and the hub cover their ends.
    for (const Vector2 end : {Vector2{22, 150}, Vector2{234, 150}, Vector2{128, 236}})
        painter.Fill([end](Vector2 p) { return P::Capsule(p, c, end, 13); }, spoke);
    // Radius 106 and width 30 cover distances 91 to 121 from the centre. The spokes' end points
    // lie about 108 out, so they are hidden under this band.
    painter.Fill([](Vector2 p) { return P::Ring(p, c, 106, 30); },
                 VerticalGradient({0.26f, 0.27f, 0.30f, 1}, rubber, 0, 256));
    painter.Fill([](Vector2 p) { return P::Ring(p, c, 119, 3); }, Color{0.45f, 0.46f, 0.5f, 0.8f});
    painter.Fill([](Vector2 p) { return P::Ring(p, c, 92, 2); }, Color{0.05f, 0.05f, 0.06f, 0.7f});
    // The mark at the top shows how far the wheel is turned.
    painter.Fill([](Vector2 p) { return P::RoundedBox(p, {128, 22}, {9, 16}, 4); }, orange);
    painter.Fill([](Vector2 p) { return P::Circle(p, c, 36); }, VerticalGradient(spoke, rubber, 92, 164));
    painter.Fill([](Vector2 p) { return P::Ring(p, c, 34, 4); }, chrome);
    painter.Fill([](Vector2 p) { return P::Circle(p, c, 13); }, orange);
    Add(InterfaceArt::kSteeringWheel, painter);
}

void PaintPedal(const char* name, int width, int height)
{
    const auto w = static_cast<float>(width);
    const auto h = static_cast<float>(height);
    const Vector2 centre{w * 0.5f, h * 0.5f};
    SpritePainter painter(width, height);
    painter.Fill(
        [=](Vector2 p) {
            return P::RoundedBox(p, centre, {w * 0.5f - 1, h * 0.5f - 1}, 18);
        },
        Color{0.48f, 0.5f, 0.54f, 1});
    painter.Fill(
        [=](Vector2 p) {
            return P::RoundedBox(p, centre, {w * 0.5f - 5, h * 0.5f - 5}, 14);
        },
        VerticalGradient({0.30f, 0.31f, 0.34f, 1}, {0.16f, 0.17f, 0.19f, 1}, 0, h));
    // Ribs across the tread.
    for (float y = 22; y < h - 16; y += 18)
        painter.Fill(
            [=](Vector2 p) {
                // Ribs lie 18 rows apart: a height of 176 puts them at 22, 40 and so on to 148,
                // and a height of 144 ends them at 112.
                return P::Capsule(p, {20, y}, {w - 20, y}, 3);
            },
            Color{0.08f, 0.08f, 0.09f, 0.85f});
    Add(name, painter);
}

void PaintLock()
{
    SpritePainter painter(64, 64);
    painter.Fill(
        [](Vector2 p)
        {
            // Only the upper half of the ring shows as the shackle; the body covers the rest.
            const float ring = P::Ring(p, {32, 26}, 13, 7);
            // Taking the larger distance keeps only what lies in both shapes, here the ring and
            // the area above row 34. The switch at row 30 leaves no seam: p.y - 34 is about -4
            // there, while the ring's value never falls below -3.5.
            return p.y > 30 ? std::max(ring, p.y - 34) : ring;
        },
        Color{0.62f, 0.64f, 0.70f, 1});
    painter.Fill(
        [](Vector2 p) {
            return P::RoundedBox(p, {32, 44}, {21, 16}, 5);
        },
        VerticalGradient({0.93f, 0.80f, 0.36f, 1}, {0.72f, 0.55f, 0.16f, 1}, 28, 60));
    painter.Fill(
        [](Vector2 p) {
            // The smaller distance joins two shapes, here the round hole and the slot under it.
            return std::min(P::Circle(p, {32, 41}, 5), P::RoundedBox(p, {32, 48}, {2, 6}, 1));
        },
        Color{0.22f, 0.16f, 0.06f, 1});
    Add(InterfaceArt::kLock, painter);
}

void PaintStar()
{
    std::array<Vector2, 10> outline{};
    std::array<Vector2, 10> inner{};
    for (int i = 0; i < 10; ++i)
    {
        // Corners are 36 degrees apart, starting at the top because y grows downwards. Even ones
        // are tips, odd ones the notches between them.
        const float angle = -kPi * 0.5f + static_cast<float>(i) * kPi / 5.0f;
        const float radius = i % 2 == 0 ? 1.0f : 0.42f;
        const Vector2 d{std::cos(angle) * radius, std::sin(angle) * radius};
        // The tip reaches 31 up to row 4, but the lowest points only 31 * cos(36°), about 25, down
        // to row 60. A centre at row 35 instead of 32 therefore leaves equal margins.
        outline[static_cast<std::size_t>(i)] = {32 + d.x * 31, 35 + d.y * 31};
        inner[static_cast<std::size_t>(i)] = {32 + d.x * 26, 35 + d.y * 26};
    }
    SpritePainter painter(64, 64);
    painter.Fill([&](Vector2 p) { return P::Polygon(p, outline); }, Color{0.72f, 0.45f, 0.05f, 1});
    painter.Fill([&](Vector2 p) { return P::Polygon(p, inner); },
                 VerticalGradient({1.0f, 0.93f, 0.45f, 1}, {0.98f, 0.70f, 0.12f, 1}, 6, 58));
    Add(InterfaceArt::kStar, painter);
}

/// Height of a mountain range at column x: a few waves of different lengths.
float Ridge(float x, float base, float height, float phase)
{
    // The weights add up to 1, so the crest stays within `height` of `base`: 170 and 38 keep it
    // between rows 132 and 208. Subtracting raises the crest, as smaller rows are higher.
    return base -
           height * (0.55f * std::sin(x * 0.011f + phase) + 0.3f * std::sin(x * 0.027f + phase * 2.1f) +
                     0.15f * std::sin(x * 0.063f + phase * 0.7f));
}

void PaintMenuBackground()
{
    constexpr int kWidth = 512;
    constexpr int kHeight = 288;
    SpritePainter painter(kWidth, kHeight);
    // A constant -1 counts as inside everywhere, so the sky covers the whole picture.
    painter.Fill([](Vector2) { return -1.0f; },
                 VerticalGradient({0.07f, 0.11f, 0.22f, 1}, {0.42f, 0.40f, 0.46f, 1}, 0, 200));
    // Far ranges in haze, the near range dark; the layers' tops are the shapes' edges.
    painter.Fill([](Vector2 p) { return Ridge(p.x, 170, 38, 0.4f) - p.y; }, Color{0.27f, 0.31f, 0.40f, 1});
    // Crest minus row is negative below the crest, so a range fills down to the bottom edge and
    // hides the foot of the one behind it.
    painter.Fill([](Vector2 p) { return Ridge(p.x, 205, 30, 2.3f) - p.y; }, Color{0.17f, 0.20f, 0.26f, 1});
    painter.Fill([](Vector2 p) { return Ridge(p.x, 245, 22, 4.1f) - p.y; },
                 VerticalGradient({0.10f, 0.12f, 0.14f, 1}, {0.05f, 0.06f, 0.07f, 1}, 220, 288));
    Add(InterfaceArt::kMenuBackground, painter);
}
} // namespace

void InterfaceArt::AddToLibrary()
{
    // A local static is initialised once, even if several threads arrive together, so the lambda's
    // painting is not repeated.
    static const bool painted = []
    {
        PaintButton();
        PaintSteeringWheel();
        PaintPedal(kThrottlePedal, 128, 176);
        PaintPedal(kBrakePedal, 160, 144);
        PaintLock();
        PaintStar();
        PaintMenuBackground();
        return true;
    }();
    (void)painted;
}

} // namespace content
