#include "platform/render/SkyArea.h"

#include "platform/engine/math/Quaternion.h"
#include "platform/engine/physics/HeightGrid.h"

#include <gtest/gtest.h>
#include <vector>

namespace
{
using namespace engine;

constexpr int ViewWidth = 160, ViewHeight = 90; // pixels of the viewport
constexpr float NearPlane = 0.3f, FarPlane = 1000.0f;

bool InsideTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c)
{
    const auto side = [](Vector2 o, Vector2 u, Vector2 v)
    { return (u.x - o.x) * (v.y - o.y) - (u.y - o.y) * (v.x - o.x); };
    const float d1 = side(p, a, b), d2 = side(p, b, c), d3 = side(p, c, a);
    return (d1 >= 0 && d2 >= 0 && d3 >= 0) || (d1 <= 0 && d2 <= 0 && d3 <= 0);
}

// Whether the ray through the pixel centre (ndc) meets the ground between the clip planes.
bool GroundHides(const SkyGround& ground, const Matrix4& viewProjection, Vector2 ndc)
{
    const Matrix4 inverse = viewProjection.Inverse();
    const Vector3 a = inverse.TransformPoint({ndc.x, ndc.y, -1.0f});
    const Vector3 b = inverse.TransformPoint({ndc.x, ndc.y, 1.0f});
    if ((a.y - ground.height) * (b.y - ground.height) > 0.0f)
        return false;
    const Vector3 hit = Vector3::Lerp(a, b, (ground.height - a.y) / (b.y - a.y));
    return hit.x > ground.low.x && hit.x < ground.high.x && hit.z > ground.low.y && hit.z < ground.high.y;
}

struct View
{
    const char* name;
    Vector3 eye;
    Vector3 angles;   ///< pitch, heading, roll in degrees
    Matrix4 crop;     ///< of a piece of a larger picture
    float leftAtMost; ///< share of the pixels the triangles may hold
    float leftAtLeast;
};

Matrix4 Crop(float scale, float x, float y)
{
    Matrix4 m;
    m.At(0, 0) = scale;
    m.At(1, 1) = scale;
    m.At(0, 3) = x;
    m.At(1, 3) = y;
    return m;
}

// Every pixel the triangles leave out is one whose ray meets the ground: the sky may show nowhere
// else. And they leave out what they should: most of the ground below a level view.
TEST(SkyAreaTest, TrianglesHoldEveryPixelTheGroundLeavesToTheSky)
{
    const SkyGround ground{{-500, -500}, {500, 500}, 0.0f};
    const View views[] = {
        {"level", {0, 5, 0}, {0, 0, 0}, Matrix4::Identity(), 0.6f, 0.45f},
        {"rolled", {0, 5, 0}, {10, 30, 40}, Matrix4::Identity(), 0.6f, 0.05f},
        {"at the edge, looking out", {480, 5, 0}, {5, 90, 0}, Matrix4::Identity(), 0.95f, 0.5f},
        {"at a corner, looking out", {-490, 30, -490}, {25, -135, 10}, Matrix4::Identity(), 1.0f, 0.3f},
        {"a cropped piece", {0, 5, 0}, {3, 0, 0}, Crop(3.0f, 1.0f, 0.5f), 0.8f, 0.1f},
        {"straight down", {0, 5, 0}, {90, 0, 0}, Matrix4::Identity(), 0.0f, 0.0f},
        {"straight up", {0, 5, 0}, {-90, 0, 0}, Matrix4::Identity(), 1.0f, 1.0f},
    };
    for (const View& v : views)
    {
        const Matrix4 projection = v.crop * Matrix4::Perspective(60.0f, 16.0f / 9.0f, NearPlane, FarPlane);
        const Matrix4 view = Matrix4::View(v.eye, Quaternion::Euler(v.angles.x, v.angles.y, v.angles.z));
        const std::optional<std::vector<Vector2>> area =
            SkyTriangles(ground, projection, view, NearPlane, FarPlane, ViewWidth, ViewHeight);
        int held = 0, missed = 0;
        for (int y = 0; y < ViewHeight; ++y)
            for (int x = 0; x < ViewWidth; ++x)
            {
                const Vector2 p{(static_cast<float>(x) + 0.5f) / ViewWidth * 2.0f - 1.0f,
                                (static_cast<float>(y) + 0.5f) / ViewHeight * 2.0f - 1.0f};
                bool inside = !area.has_value();
                for (std::size_t t = 0; area && !inside && t + 2 < area->size(); t += 3)
                    inside = InsideTriangle(p, (*area)[t], (*area)[t + 1], (*area)[t + 2]);
                held += inside ? 1 : 0;
                missed += !inside && !GroundHides(ground, projection * view, p) ? 1 : 0;
            }
        EXPECT_EQ(missed, 0) << v.name;
        const float share = static_cast<float>(held) / (ViewWidth * ViewHeight);
        EXPECT_LE(share, v.leftAtMost) << v.name;
        EXPECT_GE(share, v.leftAtLeast) << v.name;
    }
}

// The ground counts only under an eye over the grid and clear of the surface about it.
TEST(SkyAreaTest, GroundCountsUnderAnEyeOverTheGridAndClearOfItsSurface)
{
    HeightGrid grid(9, {80, 10, 80}, {});
    std::vector<float> heights(81, 0.2f);
    heights[4 * 9 + 4] = 0.9f; // a spike of 9 m in the middle
    grid.SetHeights(std::move(heights));
    const Vector3 origin{-40, 0, -40};
    EXPECT_TRUE(GroundUnderEye(grid, origin, 2.0f, {-30, 5, -30}, 0.7f)) << "over the flat part";
    EXPECT_FALSE(GroundUnderEye(grid, origin, 2.0f, {-30, 2.5f, -30}, 0.7f)) << "within the clearance";
    EXPECT_FALSE(GroundUnderEye(grid, origin, 2.0f, {1, 5, 1}, 0.7f)) << "beside the spike, under its top";
    EXPECT_TRUE(GroundUnderEye(grid, origin, 2.0f, {1, 10, 1}, 0.7f)) << "over the spike";
    EXPECT_FALSE(GroundUnderEye(grid, origin, 2.0f, {45, 50, 0}, 0.7f)) << "off the grid";
}

} // namespace
