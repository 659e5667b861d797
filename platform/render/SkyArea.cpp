#include "platform/render/SkyArea.h"

#include "platform/engine/physics/HeightGrid.h"

#include <algorithm>
#include <cmath>

namespace engine
{
namespace
{
// Pixels between the ground's outline and the sky's: pixel centres on the outline, rounding in
// the clipping and the rasteriser's edge rules all fall inside it.
constexpr float MarginPixels = 2.0f;
// The ground is taken a little short of the far plane: a surface point there may still be clipped.
constexpr float FarShare = 0.999f;

Vector3 Lerp(Vector3 a, Vector3 b, float t)
{
    return Vector3::Lerp(a, b, t);
}

Vector2 Lerp(Vector2 a, Vector2 b, float t)
{
    return a + (b - a) * t;
}

// The part of the convex polygon `polygon` where `side` is not negative.
template <typename Point, typename Side> std::vector<Point> Clip(const std::vector<Point>& polygon, Side side)
{
    std::vector<Point> kept;
    for (std::size_t i = 0; i < polygon.size(); ++i)
    {
        const Point& a = polygon[i];
        const Point& b = polygon[(i + 1) % polygon.size()];
        const float sa = side(a), sb = side(b);
        if (sa >= 0.0f)
            kept.push_back(a);
        if ((sa >= 0.0f) != (sb >= 0.0f))
            kept.push_back(Lerp(a, b, sa / (sa - sb)));
    }
    return kept;
}

// An edge of a convex outline as a signed distance in pixels, positive inside.
struct Edge
{
    Vector2 normal; ///< unit, pointing inside
    float offset;
    float Inside(Vector2 p) const { return Vector2::Dot(normal, p) - offset; }
};

// The edges of the convex `outline` (pixels), whichever way round it winds; none when it has no area.
std::vector<Edge> EdgesOf(const std::vector<Vector2>& outline)
{
    float area = 0.0f;
    for (std::size_t i = 0; i < outline.size(); ++i)
    {
        const Vector2 a = outline[i], b = outline[(i + 1) % outline.size()];
        area += a.x * b.y - b.x * a.y;
    }
    std::vector<Edge> edges;
    if (std::abs(area) < 2.0f) // under a pixel
        return edges;
    const float turn = area > 0.0f ? 1.0f : -1.0f;
    for (std::size_t i = 0; i < outline.size(); ++i)
    {
        const Vector2 a = outline[i], b = outline[(i + 1) % outline.size()];
        const Vector2 d = b - a;
        const float length = d.Magnitude();
        if (length < 1e-3f)
            continue;
        const Vector2 normal = Vector2{-d.y, d.x} * (turn / length);
        edges.push_back({normal, Vector2::Dot(normal, a)});
    }
    return edges;
}
} // namespace

std::optional<SkyGround> GroundUnderEye(const HeightGrid& grid, Vector3 origin, float lowest, Vector3 eye,
                                        float clearance)
{
    const int r = grid.Resolution();
    const Vector3 size = grid.Size();
    if (r < 2 || size.x <= 0.0f || size.z <= 0.0f)
        return std::nullopt;
    const SkyGround ground{{origin.x, origin.z}, {origin.x + size.x, origin.z + size.z}, lowest};
    if (eye.x <= ground.low.x || eye.x >= ground.high.x || eye.z <= ground.low.y || eye.z >= ground.high.y)
        return std::nullopt;
    // The surface about the eye is drawn at full detail: no higher than its samples. Every
    // sample a point within `clearance` of the eye may lie between counts.
    const Vector3 spacing = grid.Spacing();
    const auto cell = [&](float offset, float step) { return static_cast<int>(std::floor(offset / step)); };
    const int reachX = static_cast<int>(std::ceil(clearance / spacing.x));
    const int reachZ = static_cast<int>(std::ceil(clearance / spacing.z));
    const int cx = cell(eye.x - origin.x, spacing.x), cz = cell(eye.z - origin.z, spacing.z);
    float highest = -INFINITY;
    for (int z = std::max(0, cz - reachZ); z <= std::min(r - 1, cz + 1 + reachZ); ++z)
        for (int x = std::max(0, cx - reachX); x <= std::min(r - 1, cx + 1 + reachX); ++x)
            highest = std::max(highest, grid.GetHeight(x, z));
    if (eye.y < origin.y + highest * size.y + clearance || eye.y <= lowest)
        return std::nullopt;
    return ground;
}

std::optional<std::vector<Vector2>> SkyTriangles(const SkyGround& ground, const Matrix4& projection,
                                                 const Matrix4& view, float nearDepth, float farDepth,
                                                 int width, int height)
{
    if (width <= 0 || height <= 0 || !(nearDepth > 0.0f) || !(farDepth > nearDepth))
        return std::nullopt;
    // The rectangle in the eye's space (looking down -z), cut to the depths the view draws.
    std::vector<Vector3> rectangle;
    for (const Vector2 corner : {ground.low, Vector2{ground.high.x, ground.low.y}, ground.high,
                                 Vector2{ground.low.x, ground.high.y}})
        rectangle.push_back(view.TransformPoint({corner.x, ground.height, corner.y}));
    rectangle = Clip(rectangle, [&](Vector3 p) { return -p.z - nearDepth; });
    rectangle = Clip(rectangle, [&](Vector3 p) { return farDepth * FarShare + p.z; });
    if (rectangle.size() < 3)
        return std::nullopt;
    // Its outline on the screen, in pixels: every pixel centre inside is the ground's.
    const Vector2 half{static_cast<float>(width) * 0.5f, static_cast<float>(height) * 0.5f};
    std::vector<Vector2> outline;
    for (const Vector3 p : rectangle)
    {
        const Vector3 ndc = projection.TransformPoint(p);
        outline.push_back({(ndc.x + 1.0f) * half.x, (ndc.y + 1.0f) * half.y});
    }
    const std::vector<Edge> edges = EdgesOf(outline);
    if (edges.empty())
        return std::nullopt;
    // The viewport outside the outline drawn in with MarginPixels, cut into convex pieces: the
    // i-th lies outside edge i (give or take the margin again, so the pieces overlap rather than
    // leave cracks) and inside the earlier edges.
    const std::vector<Vector2> viewport{{-1.0f, -1.0f},
                                        {2.0f * half.x + 1.0f, -1.0f},
                                        {2.0f * half.x + 1.0f, 2.0f * half.y + 1.0f},
                                        {-1.0f, 2.0f * half.y + 1.0f}};
    std::vector<Vector2> triangles;
    for (std::size_t i = 0; i < edges.size(); ++i)
    {
        std::vector<Vector2> piece =
            Clip(viewport, [&](Vector2 p) { return 2.0f * MarginPixels - edges[i].Inside(p); });
        for (std::size_t j = 0; j < i && piece.size() >= 3; ++j)
            piece = Clip(piece, [&](Vector2 p) { return edges[j].Inside(p) - MarginPixels; });
        for (std::size_t k = 1; k + 1 < piece.size(); ++k)
            for (const Vector2 p : {piece[0], piece[k], piece[k + 1]})
                triangles.push_back({p.x / half.x - 1.0f, p.y / half.y - 1.0f});
    }
    return triangles;
}

} // namespace engine
