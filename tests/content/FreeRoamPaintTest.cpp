/*
 * Renders the free-roam world off screen and judges the colours of its ground. The test loads the
 * level, steps until the tiles round the truck are live, then searches them in engine space for a
 * gravel shoulder, the steepest slope and the highest point. Each spot goes through LookDownAt,
 * which draws one picture from above, and MiddleOf, which boils it down to a mean colour and a
 * spread that the expectations compare. The renderer is created only after the world has streamed
 * in, and LookDownAt needs both it and a loaded main camera.
 */
#include "LevelTest.h"
#include "content/levels/ChaseCamera.h"
#include "platform/engine/physics/Terrain.h"
#include "platform/engine/render/Camera.h"
#include "platform/render/OffscreenSurface.h"
#include "platform/render/SceneRenderer.h"
#include "tools/GroundRules.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>

namespace content_test
{
namespace
{
using engine::Vector3;

/// Mean colour and spread of brightness of the middle of a picture.
struct Patch
{
    engine::Color mean;
    float spread = 0.0f;
};

// Reads the middle half of the picture in each direction, so a 100 by 60 picture gives x 25 to 74
// and y 15 to 44, 1500 pixels. Both sides must be at least 2 pixels, otherwise n stays 0 and the
// means are not numbers.
Patch MiddleOf(const engine::Image& picture)
{
    const int w = picture.Width(), h = picture.Height();
    double r = 0, g = 0, b = 0, l = 0, l2 = 0;
    int n = 0;
    for (int y = h / 4; y < 3 * h / 4; ++y)
        for (int x = w / 4; x < 3 * w / 4; ++x)
        {
            const engine::Color c = picture.GetPixel(x, y);
            const double luma = (c.r + c.g + c.b) / 3.0;
            r += c.r, g += c.g, b += c.b, l += luma, l2 += luma * luma, ++n;
        }
    Patch p;
    p.mean = {float(r / n), float(g / n), float(b / n), 1.0f};
    // Standard deviation as the root of mean square minus squared mean: half the pixels at 0.2 and
    // half at 0.4 give 0.10 - 0.09 = 0.01, a spread of 0.1. Rounding can push a flat picture
    // slightly below zero, hence the clamp before the root.
    p.spread = float(std::sqrt(std::max(0.0, l2 / n - (l / n) * (l / n))));
    return p;
}

// Straight-line distance in red, green and blue, alpha ignored; two greys 0.1 apart in each
// channel are about 0.17 apart here.
float Distance(engine::Color a, engine::Color c)
{
    return std::sqrt((a.r - c.r) * (a.r - c.r) + (a.g - c.g) * (a.g - c.g) + (a.b - c.b) * (a.b - c.b));
}

class FreeRoamPaintTest : public LevelTest
{
protected:
    void SetUp() override
    {
        // Skipping or failing here keeps the test body from running, so the body may use m_surface
        // unchecked.
        if (!content::StreamedWorld::Available())
            GTEST_SKIP() << "the streamed world was not generated";
        m_surface = engine::OffscreenSurface::Create();
        ASSERT_NE(m_surface, nullptr) << "no off-screen OpenGL context (is Mesa's EGL driver installed?)";
    }
    // The renderer goes first, while the surface it was created on still exists.
    void TearDown() override { m_renderer.reset(); }

    /// A frame of the main camera straight down onto a point from `above` metres over it.
    engine::Image LookDownAt(Vector3 ground, float above = 30.0f)
    {
        engine::Camera* camera = engine::Camera::Main(E());
        camera->Node().SetPosition(ground + Vector3{0.0f, above, 0.0f});
        camera->Node().SetRotation(engine::Quaternion::Euler(90.0f, 0.0f, 0.0f));
        // At 20 degrees the view spans about 10.6 m from 30 m up and 4.2 m from 12 m, along the
        // axis the angle is measured on; MiddleOf keeps half of that.
        camera->SetFieldOfView(20.0f);
        // The camera alone, at the picture's full size (no interface over it).
        const engine::Image whole = m_surface->ReadPixels();
        m_renderer->RenderCamera(*camera, m_surface->Framebuffer(), whole.Width(), whole.Height(), false);
        return m_surface->ReadPixels();
    }

    std::unique_ptr<engine::OffscreenSurface> m_surface;
    std::unique_ptr<engine::SceneRenderer> m_renderer;
};

TEST_F(FreeRoamPaintTest, RoadSlopeAndPeakAreDrawnInTheirOwnTextures)
{
    LoadLevel(content::LevelProfile::FreeRoam().sceneName, /*withMenus*/ false);
    // Stops at the ninth tile; the cap of 600 frames turns tiles that never come into a failed
    // assertion instead of an endless loop.
    for (int frames = 0; frames < 600 && E().Live<engine::Terrain>().size() < 9; ++frames)
        E().Step();
    ASSERT_GE(E().Live<engine::Terrain>().size(), 9u) << "the tiles round the truck arrived";
    for (const engine::Terrain* terrain : E().Live<engine::Terrain>())
        ASSERT_EQ(terrain->Surface().layers.size(), 4u) << "each tile arrives painted from its file";
    if (auto* chase = engine::Camera::Main(E())->Object().GetComponent<content::ChaseCamera>())
        chase->SetEnabled(false);
    // Drawn only now: a frame costs far more than the world's stepping.
    m_renderer = engine::SceneRenderer::Create(E(), *m_surface);
    ASSERT_NE(m_renderer, nullptr);

    // The gravel shoulder a little way along the road, the steepest and the highest ground in reach.
    const auto& route = content::StreamedWorld::Route();
    // Unshifted of the engine's origin is where that origin stands in the world, so its negative
    // carries route points into engine space. With the origin at world x 1000, a route point at x
    // 1030 lands at x 30.
    const Vector3 along = content::StreamedWorld::Unshifted({}) * -1.0f; // world to engine space
    const Vector3 a = route[30] + along, b = route[31] + along;
    // The road's direction turned a quarter in the ground plane: a road running along +z gives a
    // side of +x. Leaving y at zero keeps the shoulder at the height of route point a.
    const Vector3 side = Vector3{b.z - a.z, 0.0f, a.x - b.x}.Normalized();
    const Vector3 shoulder = a + side * 5.5f;
    Vector3 steep = a, peak = a;
    // Start values that a real sample beats: 1 is the upright normal of flat ground, and the peak
    // starts far below the world. If no sample is in reach, both assertions after the loop fail.
    float steepest = 1.0f;
    peak.y = -1e9f;
    for (const engine::Terrain* terrain : E().Live<engine::Terrain>())
    {
        const Vector3 lo = terrain->Position(), size = terrain->Size();
        for (float z = lo.z + 2.0f; z < lo.z + size.z; z += 8.0f)
            for (float x = lo.x + 2.0f; x < lo.x + size.x; x += 8.0f)
            {
                // Near enough that looking at it does not shift the world's origin.
                if (std::fabs(x) > 400.0f || std::fabs(z) > 400.0f)
                    continue;
                const Vector3 p{x, terrain->SampleHeight(x, z), z};
                if (p.y > peak.y)
                    peak = p;
                // The y of a unit normal is the cosine of the slope, so smaller means steeper, and
                // the 0.6 required below is about 53 degrees. Tiles of resolution 64 or less can
                // supply the peak but not the steep spot.
                if (const float up = terrain->SampleNormal(x, z).y;
                    terrain->Resolution() > 64 && up < steepest)
                    steepest = up, steep = p;
            }
    }
    // The peak was found in engine space, so it is taken back to world space before it is held
    // against the snow line.
    ASSERT_GT(content::StreamedWorld::Unshifted(peak).y, tools::GroundRules::kSnowLine * 320.0f)
        << "the world reaches above the snow line near the start";
    ASSERT_LT(steepest, 0.6f);

    const Patch road = MiddleOf(LookDownAt(shoulder, 12.0f));
    const Patch rock = MiddleOf(LookDownAt(steep + Vector3{0.0f, 0.0f, 0.0f}));
    const Patch snow = MiddleOf(LookDownAt(peak));
    const float roadLuma = (road.mean.r + road.mean.g + road.mean.b) / 3.0f;
    const float snowLuma = (snow.mean.r + snow.mean.g + snow.mean.b) / 3.0f;
    EXPECT_GT(snowLuma, roadLuma + 0.15f) << "snow is far brighter than the gravel";
    // Blue may fall short of red by up to 0.02: red 0.80 with blue 0.79 passes, with blue 0.77 it
    // fails.
    EXPECT_GE(snow.mean.b, snow.mean.r - 0.02f) << "snow is white to bluish";
    EXPECT_GT(road.mean.r, road.mean.b) << "gravel is a warm grey";
    EXPECT_GT(Distance(road.mean, rock.mean), 0.04f);
    EXPECT_GT(Distance(rock.mean, snow.mean), 0.15f);
    EXPECT_GT(road.spread, 0.01f) << "the gravel has grain, not one flat colour";
    EXPECT_GT(rock.spread, 0.01f) << "the rock is textured";
}

} // namespace
} // namespace content_test
