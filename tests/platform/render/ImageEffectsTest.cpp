#include "platform/engine/physics/Terrain.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/HeightGridShape.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/render/MeshShape.h"
#include "platform/engine/render/ReflectionProbe.h"
#include "platform/postfx/PostProcessLayer.h"
#include "platform/render/ResolutionScaler.h"
#include "platform/render/WaterRenderer.h"
#include "tests/platform/render/RendererFixture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <tuple>

namespace
{
using namespace engine;

float Brightness(const Color& c)
{
    return (c.r + c.g + c.b) / 3.0f;
}

// Sum of brightness steps between horizontal neighbours over a region: high for sharp detail.
float Contrast(const Image& image, int x0, int y0, int x1, int y1)
{
    float sum = 0.0f;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x + 1 < x1; ++x)
            sum += std::abs(Brightness(image.GetPixel(x + 1, y)) - Brightness(image.GetPixel(x, y)));
    return sum;
}

// Largest brightness step between horizontal neighbours in a row: a blur spreads a hard edge.
float Steepest(const Image& image, int x0, int x1, int y)
{
    float steepest = 0.0f;
    for (int x = x0; x + 1 < x1; ++x)
        steepest = std::max(
            steepest, std::abs(Brightness(image.GetPixel(x + 1, y)) - Brightness(image.GetPixel(x, y))));
    return steepest;
}

class ImageEffectsTest : public testing_support::RendererFixture
{
protected:
    Camera* MakeCamera(Vector3 position, Quaternion rotation = Quaternion::Identity())
    {
        SceneObject* object = Make("Main Camera");
        object->SetTag("MainCamera");
        object->Node().SetPosition(position);
        object->Node().SetRotation(rotation);
        return object->AddComponent<Camera>();
    }

    MeshShape* MakeBox(const char* name, Vector3 position, Vector3 scale, Color color)
    {
        SceneObject* box = Make(name);
        box->Node().SetPosition(position);
        box->Node().SetLocalScale(scale);
        MeshShape* shape = box->AddComponent<MeshShape>();
        shape->SetColor(color);
        return shape;
    }

    void MakeGround()
    {
        Make("Ground")->AddComponent<HeightGridShape>()->SetGrid(
            HeightGrid(65, {400, 20, 400}, {-200, 0, -100}));
    }

    Light* MakeSun(Quaternion rotation)
    {
        SceneObject* sun = Make("Sun");
        sun->Node().SetRotation(rotation);
        return sun->AddComponent<Light>();
    }

    // Unlit solid colours on black: every pixel is one of the shapes' colours or a blend at an edge.
    void FlatLighting()
    {
        E().App().Render().ambientLight = Color::White();
        E().App().Render().ambientIntensity = 1.0f;
    }

    // A white box turned 20 degrees about the view axis against black: its edges are stairs.
    Camera* TiltedEdgeScene()
    {
        FlatLighting();
        Camera* camera = MakeCamera({0, 0, -10});
        camera->SetClearFlags(CameraClearFlags::SolidColor);
        camera->SetBackgroundColor({0, 0, 0, 1});
        MeshShape* box = MakeBox("Box", {0, 0, 0}, {4, 4, 0.1f}, Color::White());
        box->Node().SetRotation(Quaternion::Euler(0, 0, 20));
        return camera;
    }

    // Draw calls of the last profiled frame's shadow pass; -1 when it had none.
    int ShadowDraws() const
    {
        for (const FrameProfile::Pass& pass : m_renderer->Profile().Passes())
            if (pass.name == "Shadows")
                return pass.drawCalls;
        return -1;
    }

    static int BlendedPixels(const Image& frame)
    {
        int blended = 0;
        for (int y = 200; y < 520; ++y)
            for (int x = 400; x < 880; ++x)
            {
                const float b = Brightness(frame.GetPixel(x, y));
                blended += b > 0.1f && b < 0.9f ? 1 : 0;
            }
        return blended;
    }
};

TEST_F(ImageEffectsTest, ShadowedPatchIsDarkerThanItsLitNeighbourAndFollowsTheQualitySettings)
{
    // Looking down at flat ground; a slab floats 3 m above it; the sun stands straight overhead, so
    // the slab's shadow shows on the ground just below its near edge on screen.
    MakeCamera({0, 30, -20}, Quaternion::Euler(50, 0, 0));
    MakeGround();
    MakeBox("Slab", {0, 3, 0}, {6, 0.5f, 6}, Color::White());
    MakeSun(Quaternion::Euler(90, 0, 0));
    const Image shadowed = Frame();
    const float dark = Brightness(shadowed.GetPixel(640, 462));
    const float lit = Brightness(shadowed.GetPixel(640, 600));
    EXPECT_LT(dark, lit * 0.5f) << "in the shadow " << dark << ", beside it " << lit;

    E().App().Quality().shadows = ShadowQuality::Disable;
    EXPECT_NEAR(Brightness(Frame().GetPixel(640, 462)), lit, 0.03f) << "shadows off: lit like its neighbour";
    E().App().Quality().shadows = ShadowQuality::All;
    E().FindObject("Sun")->GetComponent<Light>()->SetShadows(LightShadows::None);
    EXPECT_NEAR(Brightness(Frame().GetPixel(640, 462)), lit, 0.03f) << "a light without shadows casts none";
}

// The first frame with shadows draws each shader shapes and plain terrains may switch to once,
// to have the driver ready it then rather than in the middle of a drive: none of it may show.
TEST_F(ImageEffectsTest, ShadersReadiedInTheFirstShadowedFrameLeaveNoMark)
{
    Camera* camera = MakeCamera({0, 0, -3});
    camera->SetClearFlags(CameraClearFlags::SolidColor);
    camera->SetBackgroundColor({0, 0, 0, 1});
    FlatLighting();
    MakeSun(Quaternion::Euler(50, 30, 0));
    const Image frame = Frame();
    int marked = 0;
    for (int y = 0; y < frame.Height(); y += 4)
        for (int x = 0; x < frame.Width(); x += 4)
            marked += Brightness(frame.GetPixel(x, y)) > 0.01f ? 1 : 0;
    EXPECT_EQ(marked, 0);
}

// Still casters under a still eye keep their shadow tiles; a caster that moves is drawn again.
TEST_F(ImageEffectsTest, TreesCastShadowsOnTheGround)
{
    // A tree on flat ground with the sun low ahead of the eye: its shadow falls towards the eye,
    // on ground in plain view.
    MakeCamera({0, 30, -20}, Quaternion::Euler(50, 0, 0));
    SceneObject* ground = Make("Ground");
    ground->Node().SetPosition({-200, 0, -100});
    Terrain* terrain = ground->AddComponent<Terrain>();
    terrain->SetGrid(HeightGrid(33, {400, 20, 400}));
    terrain->MutableSurface().trees.push_back({{0.5f, 0.0f, 0.25f}, 0, 1.5f, 1.0f}); // at (0, 0, 0)
    terrain->Flush();
    MakeSun(Quaternion::Euler(45, 180, 0));
    const Image shadowed = Frame();
    E().App().Quality().shadows = ShadowQuality::Disable;
    const Image unshadowed = Frame();
    E().App().Quality().shadows = ShadowQuality::All;
    int darkest = -1;
    float ratio = 1.0f;
    for (int y = 380; y < 720; ++y)
    {
        const float r =
            Brightness(shadowed.GetPixel(640, y)) / std::max(Brightness(unshadowed.GetPixel(640, y)), 1e-3f);
        if (r < ratio)
            ratio = r, darkest = y;
    }
    ASSERT_LT(ratio, 0.6f) << "the ground before the tree lies in its shadow";
    terrain->MutableSurface().draw.trees = false;
    terrain->Flush();
    EXPECT_NEAR(Brightness(Frame().GetPixel(640, darkest)), Brightness(unshadowed.GetPixel(640, darkest)),
                0.03f)
        << "without its tree the ground there is lit";
}

TEST_F(ImageEffectsTest, ShadowTilesAreKeptWhileNothingMovesAndRedrawnWhenACasterDoes)
{
    MakeCamera({0, 30, -20}, Quaternion::Euler(50, 0, 0));
    MakeGround();
    MeshShape* slab = MakeBox("Slab", {0, 3, 0}, {6, 0.5f, 6}, Color::White());
    MakeSun(Quaternion::Euler(90, 0, 0));
    const float lit = Brightness(Frame().GetPixel(640, 600));
    m_renderer->Profile().SetEnabled(true);
    const Image kept = Frame();
    EXPECT_EQ(ShadowDraws(), 0) << "nothing moved: the tiles are kept";
    EXPECT_LT(Brightness(kept.GetPixel(640, 462)), lit * 0.5f) << "and still hold the slab's shadow";

    // A terrain arriving far beyond every slice draws nothing into them: the tiles stay.
    HeightGrid far(3, {6, 1, 6}, {0, 0, 2000});
    Make("Far")->AddComponent<HeightGridShape>()->SetGrid(far);
    Frame();
    EXPECT_EQ(ShadowDraws(), 0) << "a terrain at the horizon leaves the tiles as they were";

    // A probe that draws its picture every frame sees the scene from elsewhere: the eye's tiles stay.
    auto* probe = Make("Probe")->AddComponent<ReflectionProbe>();
    probe->Node().SetPosition({0, 8, 10});
    probe->mode = ReflectionProbeMode::Realtime;
    probe->refreshMode = ReflectionProbeRefreshMode::EveryFrame;
    probe->resolution = 16;
    Frame();
    const Image withProbe = Frame();
    EXPECT_EQ(ShadowDraws(), 0) << "a probe's pictures leave the eye's tiles as they were";
    EXPECT_LT(Brightness(withProbe.GetPixel(640, 462)), lit * 0.5f);

    slab->Node().SetPosition({12, 3, 0});
    const Image moved = Frame();
    EXPECT_GT(ShadowDraws(), 0) << "a caster moved: the tiles are drawn again";
    EXPECT_NEAR(Brightness(moved.GetPixel(640, 462)), lit, 0.03f) << "the shadow left with the slab";
}

TEST_F(ImageEffectsTest, ShadowsKeptInPartMatchShadowsDrawnWhole)
{
    // Only the slab moves: the ground's tiles (the ground and a terrain roof beside the slab) are
    // kept and put back only where the slab was.
    MakeCamera({0, 30, -20}, Quaternion::Euler(50, 0, 0));
    MakeGround();
    HeightGrid roof(3, {6, 1, 6}, {-14, 4, -2});
    Make("Roof")->AddComponent<HeightGridShape>()->SetGrid(roof);
    MeshShape* slab = MakeBox("Slab", {0, 3, 0}, {6, 0.5f, 6}, Color::White());
    MakeSun(Quaternion::Euler(80, 10, 0));
    const Image before = Frame();
    slab->Node().SetPosition({12, 3, 0});
    const Image kept = Frame();
    m_renderer.reset();
    m_renderer = SceneRenderer::Create(E(), *s_surface);
    const Image whole = Frame();
    float largest = 0.0f;
    for (int y = 0; y < whole.Height(); y += 2)
        for (int x = 0; x < whole.Width(); x += 2)
            largest = std::max(largest,
                               std::abs(Brightness(kept.GetPixel(x, y)) - Brightness(whole.GetPixel(x, y))));
    EXPECT_LT(Brightness(before.GetPixel(640, 462)), Brightness(whole.GetPixel(640, 462)) * 0.5f)
        << "the slab's shadow was there";
    EXPECT_LT(largest, 0.02f) << "the kept ground with the slab over it is the picture drawn afresh";
}

TEST_F(ImageEffectsTest, SlicesThatChangeTogetherAreDrawnOverFramesAndMatchShadowsDrawnAtOnce)
{
    // The eye crosses a line of the grid the casters' eye snaps to (z = -20 on the 8 m grid):
    // every slice's ground changes.
    Camera* camera = MakeCamera({0, 30, -19.9f}, Quaternion::Euler(50, 0, 0));
    MakeGround();
    MakeBox("Slab", {0, 3, 0}, {6, 0.5f, 6}, Color::White());
    MakeSun(Quaternion::Euler(80, 10, 0));
    Frame();
    m_renderer->Profile().SetEnabled(true);
    camera->Node().SetPosition({0, 30, -20.1f});
    std::vector<Image> spread{Frame()};
    EXPECT_EQ(ShadowDraws(), 2) << "the near slice's ground and its casters now";
    std::vector<int> draws;
    for (int frame = 0; frame < 2 * ShadowMap::GroundParts && (draws.empty() || draws.back() != 0); ++frame)
    {
        spread.push_back(Frame());
        draws.push_back(ShadowDraws());
    }
    std::vector<int> expected(ShadowMap::GroundParts, 1); // the parts of the far slice's ground
    expected.push_back(1);                                // its casters over it, taken up
    expected.push_back(0);                                // then all are kept
    EXPECT_EQ(draws, expected);

    m_renderer.reset();
    m_renderer = SceneRenderer::Create(E(), *s_surface);
    const Image whole = Frame();
    float largest = 0.0f;
    for (int y = 0; y < whole.Height(); y += 2)
        for (int x = 0; x < whole.Width(); x += 2)
            for (const Image& frame : spread)
                largest = std::max(
                    largest, std::abs(Brightness(frame.GetPixel(x, y)) - Brightness(whole.GetPixel(x, y))));
    EXPECT_LT(Brightness(whole.GetPixel(640, 462)), Brightness(whole.GetPixel(640, 600)) * 0.5f)
        << "the slab's shadow is there";
    EXPECT_LT(largest, 0.02f) << "a slice held back shows the shadows drawn afresh";
}

TEST_F(ImageEffectsTest, ShadowsOfALayerEndAtItsShadowDistance)
{
    MakeCamera({0, 30, -20}, Quaternion::Euler(50, 0, 0));
    MakeGround();
    MeshShape* slab = MakeBox("Slab", {0, 3, 0}, {6, 0.5f, 6}, Color::White());
    slab->Object().SetLayer(8);
    Light* sun = MakeSun(Quaternion::Euler(90, 0, 0));
    const float lit = Brightness(Frame().GetPixel(640, 600));
    std::array<float, Light::LayerCount> distances{};
    distances[8] = 20.0f; // the slab stands about 36 m from the eye
    sun->SetLayerShadowCullDistances(distances);
    EXPECT_NEAR(Brightness(Frame().GetPixel(640, 462)), lit, 0.03f) << "beyond its layer's shadow distance";
    distances[8] = 60.0f;
    sun->SetLayerShadowCullDistances(distances);
    EXPECT_LT(Brightness(Frame().GetPixel(640, 462)), lit * 0.5f) << "within it";
}

TEST_F(ImageEffectsTest, DepthOfFieldBlursTheFarBackgroundButNotTheFocusPlane)
{
    FlatLighting();
    Camera* camera = MakeCamera({0, 0, 0});
    camera->SetClearFlags(CameraClearFlags::SolidColor);
    camera->SetBackgroundColor({0, 0, 0, 1});
    // Two striped walls of the same size on screen: one at 10 m on the left, one at 200 m on the right.
    // Dark boards just behind each, so every pixel of a region lies at that region's distance.
    MakeBox("Near Board", {-2.1f, 0, 10.2f}, {3.4f, 3.4f, 0.1f}, {0.1f, 0.1f, 0.1f, 1});
    MakeBox("Far Board", {38.0f, 0, 204.0f}, {68.0f, 68.0f, 2.0f}, {0.1f, 0.1f, 0.1f, 1});
    for (int i = 0; i < 12; ++i)
    {
        const float x = static_cast<float>(i) * 0.25f;
        MakeBox("Near", {-3.5f + x, 0, 10}, {0.125f, 3, 0.1f}, Color::White());
        MakeBox("Far", {(0.5f + x) * 20.0f, 0, 200}, {2.5f, 60, 2}, Color::White());
    }
    const Image sharp = Frame();
    PostProcessLayer* layer = camera->Object().AddComponent<PostProcessLayer>();
    layer->SetToneMapper(ToneMapper::None);
    DepthOfFieldSettings& dof = layer->DepthOfField();
    dof.active = true;
    dof.focusDistance = 10.0f;
    dof.aperture = 1.4f;
    dof.focalLength = 85.0f;
    dof.kernelSize = KernelSize::Large;
    const Image blurred = Frame();
    const float nearBefore = Contrast(sharp, 430, 300, 590, 420);
    const float farBefore = Contrast(sharp, 670, 300, 840, 420);
    ASSERT_GT(nearBefore, 100.0f) << "the near stripes are on screen";
    ASSERT_GT(farBefore, 100.0f) << "the far stripes are on screen";
    EXPECT_GT(Contrast(blurred, 430, 300, 590, 420), nearBefore * 0.8f) << "the focus plane stays sharp";
    EXPECT_LT(Contrast(blurred, 670, 300, 840, 420), farBefore * 0.5f) << "the background is blurred";

    // The blurred background keeps brightness above white for exposure to bring down.
    camera->SetBackgroundColor({4, 4, 4, 1});
    layer->Exposure().enabled = true;
    layer->Exposure().exposure = 0.25f;
    EXPECT_NEAR(Frame().GetPixel(5, 5).r, 1.0f, 0.05f) << "4 x 0.25";
}

TEST_F(ImageEffectsTest, AntialiasingSoftensEdgeSteps)
{
    Camera* camera = TiltedEdgeScene();
    const int hard = BlendedPixels(Frame());
    PostProcessLayer* layer = camera->Object().AddComponent<PostProcessLayer>();
    layer->SetToneMapper(ToneMapper::None);
    layer->SetAntialiasing(AntialiasingMode::Fxaa);
    const int fxaa = BlendedPixels(Frame());
    EXPECT_GT(fxaa, hard * 3 + 100) << "FXAA blends pixels along the edges";

    // Drawn at half size: FXAA smooths the small picture's edges before it is stretched.
    E().App().Quality().dynamicResolution = true;
    E().App().SetTargetFrameRate(100000); // a budget no frame meets
    for (int i = 0; i < 20; ++i)
        E().Step();
    ASSERT_FLOAT_EQ(m_renderer->ResolutionScale(), 0.5f);
    const int fxaaScaled = BlendedPixels(Frame());
    layer->SetAntialiasing(AntialiasingMode::None);
    const int stretched = BlendedPixels(Frame());
    EXPECT_GT(fxaaScaled, stretched + stretched / 4) << "FXAA blends the small picture's edges too";
    E().App().Quality().dynamicResolution = false;
    E().Step();

    camera->SetAllowMSAA(true);
    E().App().Quality().antiAliasing = 4;
    const int msaa = BlendedPixels(Frame());
    EXPECT_GT(msaa, hard * 3 + 100) << "multi-sampling covers edge pixels partly";
}

TEST_F(ImageEffectsTest, AutomaticExposureAveragesTheWholePicture)
{
    FlatLighting();
    Camera* camera = MakeCamera({0, 0, -10});
    camera->SetClearFlags(CameraClearFlags::SolidColor);
    camera->SetBackgroundColor({0.05f, 0.05f, 0.05f, 1});
    PostProcessLayer* layer = camera->Object().AddComponent<PostProcessLayer>();
    layer->SetToneMapper(ToneMapper::None);
    layer->Exposure().enabled = true;
    layer->Exposure().automatic = true;
    EXPECT_NEAR(Brightness(Frame().GetPixel(640, 360)), 0.18f, 0.01f)
        << "an even picture becomes middle grey";

    // The same white box in opposite corners of the picture: the average counts every part of
    // the picture alike, so the background comes out the same either way, and darker than
    // without the box.
    layer->Exposure().adaptationSpeed = 1e5f; // each frame takes the new average at once
    MeshShape* box = MakeBox("Box", {-6, 3, 0}, {3, 3, 0.1f}, Color::White());
    const float topLeft = Brightness(Frame().GetPixel(640, 360));
    box->Node().SetPosition({6, -3, 0});
    const float bottomRight = Brightness(Frame().GetPixel(640, 360));
    EXPECT_LT(topLeft, 0.18f - 0.01f) << "the bright box lowers the exposure";
    EXPECT_NEAR(topLeft, bottomRight, 0.006f) << "wherever it stands";
}

TEST_F(ImageEffectsTest, EachEffectChangesThePictureAsItSays)
{
    FlatLighting();
    Camera* camera = MakeCamera({0, 0, -10});
    camera->SetClearFlags(CameraClearFlags::SolidColor);
    camera->SetBackgroundColor({0.3f, 0.3f, 0.3f, 1});
    MakeBox("Red", {0, 0, 0}, {3, 3, 0.1f}, {0.6f, 0.2f, 0.2f, 1});
    PostProcessLayer* layer = camera->Object().AddComponent<PostProcessLayer>();
    layer->SetToneMapper(ToneMapper::None);
    const Image plain = Frame();
    EXPECT_EQ(m_renderer->Profile().Passes().size(), 0u);

    layer->Exposure().enabled = true;
    layer->Exposure().exposure = 2.0f;
    EXPECT_NEAR(Frame().GetPixel(640, 360).r, 1.0f, 0.02f) << "fixed exposure doubles";
    layer->Exposure().automatic = true;
    layer->Exposure().exposure = 1.0f;
    const float automatic = Brightness(Frame().GetPixel(100, 100));
    EXPECT_LT(std::abs(automatic - 0.18f), std::abs(Brightness(plain.GetPixel(100, 100)) - 0.18f) + 0.01f)
        << "automatic exposure brings the average towards middle grey";
    layer->Exposure().enabled = false;

    layer->ColorGrading().active = true;
    layer->ColorGrading().saturation = 0.0f;
    const Color grey = Frame().GetPixel(640, 360);
    EXPECT_NEAR(grey.r, grey.g, 0.01f) << "no saturation leaves grey";
    layer->ColorGrading().active = false;

    layer->Vignette().active = true;
    layer->Vignette().intensity = 0.8f;
    const Image vignette = Frame();
    EXPECT_LT(Brightness(vignette.GetPixel(5, 5)), Brightness(plain.GetPixel(5, 5)) * 0.7f) << "dark corners";
    EXPECT_NEAR(Brightness(vignette.GetPixel(640, 360)), Brightness(plain.GetPixel(640, 360)), 0.02f);
    layer->Vignette().active = false;

    layer->Blur().active = true;
    layer->Blur().radius = 12.0f;
    EXPECT_LT(Steepest(Frame(), 480, 620, 360), Steepest(plain, 480, 620, 360) * 0.5f)
        << "the box's edges are blurred";
    layer->Blur().active = false;

    layer->SetToneMapper(ToneMapper::Aces);
    camera->SetBackgroundColor({4, 4, 4, 1});
    EXPECT_LT(Frame().GetPixel(5, 5).r, 0.999f) << "tone mapping keeps bright values below white";
}

TEST_F(ImageEffectsTest, EffectsThatAreOffRunNoPass)
{
    Camera* camera = TiltedEdgeScene();
    m_renderer->Profile().SetEnabled(true);
    Frame();
    const auto passNamed = [&](const char* name)
    {
        for (const FrameProfile::Pass& pass : m_renderer->Profile().Passes())
            if (pass.name == name)
                return pass.drawCalls;
        return -1;
    };
    EXPECT_EQ(passNamed("Effects"), -1) << "no layer, no effect pass";
    PostProcessLayer* layer = camera->Object().AddComponent<PostProcessLayer>();
    layer->SetToneMapper(ToneMapper::None);
    Frame();
    EXPECT_EQ(passNamed("Effects"), -1) << "a layer with every effect off draws straight to the screen";
    layer->SetAntialiasing(AntialiasingMode::Fxaa);
    Frame();
    EXPECT_EQ(passNamed("Effects"), 2) << "composite and FXAA";
    EXPECT_NE(m_renderer->Profile().Summary().find("Total"), std::string::npos);
}

TEST_F(ImageEffectsTest, DynamicResolutionDrawsTheSceneSmallerAndStretchesIt)
{
    Camera* camera = TiltedEdgeScene();
    (void)camera;
    E().App().Quality().dynamicResolution = true;
    E().App().Quality().minimumResolutionScale = 0.5f;
    E().App().SetTargetFrameRate(100000); // a budget no frame meets
    for (int i = 0; i < 20; ++i)
        E().Step();
    EXPECT_FLOAT_EQ(m_renderer->ResolutionScale(), 0.5f);
    const Image frame = Frame();
    EXPECT_EQ(frame.Width(), 1280) << "stretched back to the window's size";
    EXPECT_GT(Brightness(frame.GetPixel(640, 360)), 0.9f);
    E().App().Quality().dynamicResolution = false;
    E().Step();
    EXPECT_FLOAT_EQ(m_renderer->ResolutionScale(), 1.0f);
}

TEST(ResolutionScalerTest, ShrinksOnSlowFramesAndGrowsBackSlowly)
{
    ResolutionScaler scaler;
    const double budget = 1.0 / 60.0;
    scaler.Update(budget * 2.0, budget, 0.5f);
    EXPECT_FLOAT_EQ(scaler.Scale(), 1.0f) << "one slow frame may be a hitch";
    scaler.Update(budget * 2.0, budget, 0.5f);
    EXPECT_LT(scaler.Scale(), 0.95f);
    for (int i = 0; i < 20; ++i)
        scaler.Update(budget * 4.0, budget, 0.5f);
    EXPECT_FLOAT_EQ(scaler.Scale(), 0.5f) << "never below the minimum";
    for (int i = 0; i < 29; ++i)
        scaler.Update(budget * 0.3, budget, 0.5f);
    EXPECT_FLOAT_EQ(scaler.Scale(), 0.5f) << "half a second of spare time before growing";
    scaler.Update(budget * 0.3, budget, 0.5f);
    EXPECT_GT(scaler.Scale(), 0.5f);
    for (int i = 0; i < 1000; ++i)
        scaler.Update(budget * 0.3, budget, 0.5f);
    EXPECT_FLOAT_EQ(scaler.Scale(), 1.0f);
}

} // namespace

namespace
{
using namespace engine;

class WaterSurfaceTest : public testing_support::RendererFixture
{
protected:
    // Flat ground at 0 m seen from 40 m up; a water surface 0.2 m deep on the left, 8 m deep on the right.
    void BuildPools()
    {
        SceneObject* eye = Make("Main Camera");
        eye->Node().SetPosition({0, 40, -30});
        eye->Node().SetRotation(Quaternion::Euler(55, 0, 0));
        eye->AddComponent<Camera>();
        Make("Ground")->AddComponent<HeightGridShape>()->SetGrid(
            HeightGrid(65, {200, 20, 200}, {-100, 0, -100}));
        Make("Sun")->AddComponent<Light>()->Node().SetRotation(Quaternion::Euler(50, 30, 0));
        m_material = std::make_shared<Material>("Test Water", WaterRenderer::ShaderName);
        for (auto [name, x, y] : {std::tuple{"Shallow", -12.0f, 0.2f}, std::tuple{"Deep", 12.0f, 8.0f}})
        {
            SceneObject* pool = Make(name);
            pool->Node().SetPosition({x, y, 0});
            pool->Node().SetLocalScale({22, 1, 30});
            MeshShape* shape = pool->AddComponent<MeshShape>();
            shape->SetKind(MeshKind::Plane);
            shape->SetColor({0.05f, 0.2f, 0.4f, 0.9f});
            shape->SetMaterial(m_material);
        }
    }
    std::shared_ptr<Material> m_material;
};

// The water's depth comes from the height texture: every height sample must be read in the middle
// of its own texel, or the shore lands half a texel off (a metre on a coarse tile).
TEST(WaterHeightLookupTest, EverySampleIsReadAtItsTexelCentre)
{
    WaterRenderer::Ground ground;
    ground.origin = {-4, 0, 2};
    ground.size = {8, 10, 16};
    ground.samples = 5; // 2 m apart in x, 4 m in z
    const WaterRenderer::HeightLookup lookup = WaterRenderer::LookupOf(ground);
    for (int i = 0; i < 5; ++i)
    {
        const float x = -4.0f + 2.0f * static_cast<float>(i);
        const float z = 2.0f + 4.0f * static_cast<float>(i);
        const float centre = (static_cast<float>(i) + 0.5f) / 5.0f;
        EXPECT_NEAR(x * lookup.scale.x + lookup.offset.x, centre, 1e-5f) << "sample " << i << " in x";
        EXPECT_NEAR(z * lookup.scale.y + lookup.offset.y, centre, 1e-5f) << "sample " << i << " in z";
    }
}

TEST_F(WaterSurfaceTest, DepthColoursFoamAndReflectionComeFromTheMaterial)
{
    BuildPools();
    const Image frame = Frame();
    const Color shallow = frame.GetPixel(420, 420);
    const Color deep = frame.GetPixel(860, 420);
    EXPECT_GT(deep.b, deep.r + 0.1f) << "deep water is blue";
    EXPECT_GT(Brightness(shallow), Brightness(deep) + 0.1f) << "shallows foam and show the ground";

    m_material->SetFloat("_FoamStrength", 0.0f);
    const Image noFoam = Frame();
    EXPECT_LT(Brightness(noFoam.GetPixel(420, 420)), Brightness(shallow) - 0.05f) << "no foam";
    // Seen at a grazing angle the deep pool mirrors the bright sky.
    SceneObject* eye = E().FindObject("Main Camera");
    eye->Node().SetPosition({12, 10, -20});
    eye->Node().SetRotation(Quaternion::Euler(12, 0, 0));
    const Color mirrored = Frame().GetPixel(640, 360);
    m_material->SetFloat("_ReflectionStrength", 0.0f);
    const Color unreflective = Frame().GetPixel(640, 360);
    EXPECT_GT(Brightness(mirrored), Brightness(unreflective) + 0.1f) << "the sky's reflection";
    EXPECT_EQ(m_renderer->LastCameraCounts().shapesDrawn, 2);
}
} // namespace
