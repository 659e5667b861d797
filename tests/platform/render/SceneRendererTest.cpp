/*
 * The tests build small scenes, step the engine once and judge the result by pixels at fixed
 * places in a 1280 x 720 frame or by the renderer's counts for its last camera. BuildScene
 * supplies the common scene, and tests change it by looking objects up by name. A change shows
 * only after the next Step, which Frame() performs before reading the surface, so each count or
 * texture must be read right after the step it describes. The engine and renderer are new for each
 * test, while the surface is shared by the suite.
 */
#include "platform/render/SceneRenderer.h"

#include "platform/engine/physics/Terrain.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/FrameCapture.h"
#include "platform/engine/render/HeightGridShape.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/render/MeshShape.h"
#include "platform/render/ImageDecoder.h"
#include "platform/render/OffscreenSurface.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"
#include "tests/platform/render/RendererFixture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace
{
using namespace engine;

// Alpha is left out, so frames are compared by their visible color alone.
bool Near(const Color& a, const Color& b, float tolerance)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

// Each test color is dominated by one channel. With the green terrain that lets a simple
// comparison of channels tell box, fog and ground apart.
constexpr Color BoxColor{0.9f, 0.1f, 0.1f, 1.0f};
constexpr Color FogColor{0.1f, 0.2f, 0.9f, 1.0f};

class SceneRendererTest : public testing_support::RendererFixture
{
protected:
    // A camera 5 m above flat ground looking north (+z): sky in the upper half, terrain in the lower
    // half, a red box straight ahead in the middle, a sun from behind and above.
    Camera* BuildScene()
    {
        // Tests find the objects by these names, "Main Camera", "Terrain", "Box" and "Sun", so
        // renaming one here breaks the lookups further down.
        SceneObject* cameraObject = Make("Main Camera");
        cameraObject->SetTag("MainCamera");
        cameraObject->Node().SetPosition({0, 5, 0});
        Camera* camera = cameraObject->AddComponent<Camera>();

        // 33 samples over 400 m make 32 cells of 12.5 m. The grid starts at z = -10, behind the
        // camera at z = 0, so there is ground beneath the camera too.
        HeightGrid grid(33, {400, 20, 400}, {-200, 0, -10});
        SceneObject* terrain = Make("Terrain");
        terrain->AddComponent<HeightGridShape>()->SetGrid(std::move(grid));

        SceneObject* box = Make("Box");
        box->Node().SetPosition({0, 5, 20});
        box->Node().SetLocalScale({4, 4, 4});
        box->AddComponent<MeshShape>()->SetColor(BoxColor);

        SceneObject* sun = Make("Sun");
        // A pitch of 50 degrees sends the light downward and toward +z, so it strikes the side of
        // the box that faces the camera.
        sun->Node().SetRotation(Quaternion::Euler(50, 0, 0));
        sun->AddComponent<Light>();
        return camera;
    }

    /// The same scene with a flat physics terrain ("Ground") in place of the terrain shape.
    Terrain* BuildSceneOnPhysicsTerrain()
    {
        // The whole scene is built first and its terrain then removed, so camera, box and sun are
        // identical in both variants.
        BuildScene();
        E().Destroy(E().FindObject("Terrain"));
        SceneObject* ground = Make("Ground");
        // This grid is given no origin of its own. The node's position supplies the offset that
        // the shape's grid holds itself, and the two terrains cover the same area.
        ground->Node().SetPosition({-200, 0, -10});
        Terrain* terrain = ground->AddComponent<Terrain>();
        terrain->SetGrid(HeightGrid(33, {400, 20, 400}));
        return terrain;
    }
};

TEST_F(SceneRendererTest, SkyTerrainAndBoxFillTheirRegions)
{
    BuildScene();
    const Image frame = Frame();
    // Every fixed coordinate depends on this size: (100, 60) is sky, (100, 660) is ground and
    // (640, 360) is the box on the view axis. Fatal, since the later reads would make no sense at
    // another size.
    ASSERT_EQ(frame.Width(), 1280);
    ASSERT_EQ(frame.Height(), 720);
    const Color sky = frame.GetPixel(100, 60);
    const Color ground = frame.GetPixel(100, 660);
    const Color box = frame.GetPixel(640, 360);
    // The procedural sky is blue above, the lit terrain green below, the box red in the middle.
    EXPECT_GT(sky.b, sky.r) << sky.r << " " << sky.g << " " << sky.b;
    EXPECT_GT(ground.g, ground.b);
    EXPECT_GT(box.r, 0.5f);
    EXPECT_LT(box.g, 0.2f);
    EXPECT_FALSE(Near(sky, ground, 0.1f));
    // Lit faces are brighter than the ambient term alone.
    EXPECT_GT(box.r, BoxColor.r * 0.2f + 0.1f);
}

TEST_F(SceneRendererTest, EveryFogModeHidesDistantTerrainButNotTheSky)
{
    BuildScene();
    // The sky is sampled before fog is switched on, to have a reference that fog must leave
    // unchanged.
    const Color clearSky = Frame().GetPixel(100, 60);
    struct Case
    {
        FogMode mode;
        float density, start, end;
    };
    // Each setting is strong enough to hide everything in reach. The eye is 5 m above the ground,
    // so linear fog complete at 1 m covers it, and a density of 5 over 5 m leaves a share of about
    // e^-25.
    for (const Case& c : {Case{FogMode::Linear, 0, 0, 1}, Case{FogMode::Exponential, 5, 0, 0},
                          Case{FogMode::ExponentialSquared, 5, 0, 0}})
    {
        // The settings carry over from one pass to the next, so each pass assigns all of them.
        RenderSettings& s = E().App().Render();
        s.fog = true;
        s.fogMode = c.mode;
        s.fogColor = FogColor;
        s.fogDensity = c.density;
        s.fogStartDistance = c.start;
        s.fogEndDistance = c.end;
        const Image frame = Frame();
        EXPECT_TRUE(Near(frame.GetPixel(100, 660), FogColor, 0.02f)) << static_cast<int>(c.mode);
        EXPECT_TRUE(Near(frame.GetPixel(640, 360), FogColor, 0.02f)) << static_cast<int>(c.mode);
        EXPECT_TRUE(Near(frame.GetPixel(100, 60), clearSky, 0.01f)) << static_cast<int>(c.mode);
    }
}

TEST_F(SceneRendererTest, SkyboxMaterialTintsAndCubeMapReplaceTheGradient)
{
    BuildScene();
    SkyboxMaterial& material = SkyboxMaterial::Create("Test Sky");
    // The render settings pick the material by name, so this string must match the one given to
    // Create. The reference stays useful: later changes made through it show in the next frame.
    E().App().Render().skyboxMaterial = "Test Sky";
    material.SetTint({1, 0, 0, 1});
    const Color tinted = Frame().GetPixel(100, 60);
    EXPECT_GT(tinted.r, 0.2f);
    // A red tint takes away the gradient's green and blue, which leaves nearly nothing in either
    // channel.
    EXPECT_LT(tinted.g + tinted.b, 0.01f);

    // All faces get the same plain green, so the expected color doesn't depend on which face the
    // sampled pixel looks at.
    for (int face = 0; face < SkyboxMaterial::FaceCount; ++face)
    {
        Image pixels(4, 4, PixelFormat::Rgb8);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                pixels.SetPixel(x, y, {0, 1, 0, 1});
        material.SetFace(face, std::move(pixels));
    }
    // The red tint must go first, as it would turn the green faces black. With white, green 1 at
    // exposure 0.5 gives the expected 0.5.
    material.SetTint(Color::White());
    material.SetExposure(0.5f);
    EXPECT_TRUE(Near(Frame().GetPixel(100, 60), {0, 0.5f, 0, 1}, 0.01f));
}

// Looking straight at the sun: its disk is bright, and its glow fades outward with no seam where
// the glow's own pass ends, however far the glow reaches.
TEST_F(SceneRendererTest, SunGlowFadesOutwardWithoutASeam)
{
    Camera* camera = BuildScene();
    E().Destroy(E().FindObject("Terrain"));
    E().Destroy(E().FindObject("Box"));
    // The sunlight travels down at 50 degrees toward +z, so the sun is seen by looking up 50
    // degrees and turning to -z. That puts its disk at the centre pixel (640, 360).
    camera->Node().SetRotation(Quaternion::Euler(-50, 180, 0));
    SkyboxMaterial& material = SkyboxMaterial::Create("Sun Sky");
    E().App().Render().skyboxMaterial = "Sun Sky";
    // An array lets the loop below check the three channels by index.
    const auto channels = [](const Color& c) { return std::array<float, 3>{c.r, c.g, c.b}; };
    struct Case
    {
        float convergence, exposure;
    };
    for (const Case& c : {Case{10, 1}, Case{5, 1}, Case{1, 1}, Case{1, 0.25f}})
    {
        material.SetSunSizeConvergence(c.convergence);
        material.SetExposure(c.exposure);
        const Image frame = Frame();
        // The centre is compared with a pixel near the top right corner, so a glow that is
        // missing, or equally bright all over, fails before the row is walked.
        EXPECT_GT(frame.GetPixel(640, 360).b, frame.GetPixel(1270, 10).b + 0.1f) << c.convergence;
        // From 5 degrees off the sun (about 60 pixels) to the screen's edge along its row, each
        // step at most what the glow's own fall-off gives there.
        std::array<float, 3> previous = channels(frame.GetPixel(700, 360));
        for (int x = 701; x < 1280; ++x)
        {
            const std::array<float, 3> now = channels(frame.GetPixel(x, 360));
            for (std::size_t i = 0; i < 3; ++i)
            {
                // One 8-bit step upward is allowed for rounding, since 1/255 is under the limit
                // and 2/255 is over it. Downward the limit is three steps. Each pixel is compared
                // with its neighbour, so a long gentle fade passes and a sudden edge does not.
                ASSERT_LE(now[i], previous[i] + 1.5f / 255.0f) << c.convergence << " at " << x;
                ASSERT_GE(now[i], previous[i] - 3.0f / 255.0f) << c.convergence << " at " << x;
            }
            previous = now;
        }
    }
}

// The sun beside the view, its glow reaching in from the right edge: brighter towards it in small
// steps all the way, though the square about the sun reaches behind the eye.
TEST_F(SceneRendererTest, SunGlowBesideTheViewReachesInFromTheEdge)
{
    Camera* camera = BuildScene();
    E().Destroy(E().FindObject("Terrain"));
    E().Destroy(E().FindObject("Box"));
    // The light now falls at only 10 degrees, which brings the sun down near the horizon at
    // heading 180.
    E().FindObject("Sun")->Node().SetRotation(Quaternion::Euler(10, 0, 0));
    SkyboxMaterial& material = SkyboxMaterial::Create("Side Sun Sky");
    E().App().Render().skyboxMaterial = "Side Sun Sky";
    material.SetSunSizeConvergence(1.0f);
    // Headings 120 and 240 both lie 60 degrees from the sun, one on each side.
    camera->Node().SetRotation(Quaternion::Euler(0, 120, 0));
    Image frame = Frame();
    // The walk below needs the sun beyond the right edge. If the left edge turns out brighter, the
    // camera takes the mirrored heading and the frame is drawn again.
    if (frame.GetPixel(1279, 240).b < frame.GetPixel(0, 240).b)
    {
        camera->Node().SetRotation(Quaternion::Euler(0, 240, 0));
        frame = Frame();
    }
    EXPECT_GT(frame.GetPixel(1279, 240).r, frame.GetPixel(640, 240).r + 0.1f);
    // The limits are those of the previous test with the signs exchanged, because here the row
    // runs toward the sun: up to three steps brighter per pixel, and one step darker for rounding.
    for (int x = 641; x < 1280; ++x)
    {
        const Color a = frame.GetPixel(x - 1, 240), b = frame.GetPixel(x, 240);
        ASSERT_GE(b.r, a.r - 1.5f / 255.0f) << x;
        ASSERT_LE(b.r, a.r + 3.0f / 255.0f) << x;
    }
}

TEST_F(SceneRendererTest, HighDynamicRangeTargetKeepsValuesAboveOne)
{
    Camera* camera = BuildScene();
    // A strong light on a white box pushes the lit color well above 1, which the target then
    // either keeps or cuts off.
    E().FindObject("Sun")->GetComponent<Light>()->SetIntensity(6.0f);
    E().FindObject("Box")->GetComponent<MeshShape>()->SetColor(Color::White());
    RenderTexture hdr(64, 64, true);
    camera->SetTargetTexture(&hdr);
    E().Step();
    EXPECT_EQ(camera->PixelWidth(), 64);
    // Reading back as floats matters, since an 8-bit image could not show a value above 1. Pixel
    // (32, 32) is the middle of the texture, where the box is.
    EXPECT_GT(m_renderer->ReadTexture(hdr, PixelFormat::RgbaFloat).GetPixel(32, 32).r, 1.5f);

    RenderTexture ldr(64, 64, false);
    camera->SetTargetTexture(&ldr);
    E().Step();
    EXPECT_LE(m_renderer->ReadTexture(ldr, PixelFormat::RgbaFloat).GetPixel(32, 32).r, 1.0f);
    // The same texture that just held more than 1 must now stay within it, so the camera's own
    // setting limits the range even when the texture could store more.
    camera->SetAllowHDR(false);
    camera->SetTargetTexture(&hdr);
    E().Step();
    EXPECT_LE(m_renderer->ReadTexture(hdr, PixelFormat::RgbaFloat).GetPixel(32, 32).r, 1.0f);
}

TEST_F(SceneRendererTest, LayerCullDistanceHidesAFarObjectOnly)
{
    Camera* camera = BuildScene();
    SceneObject* box = E().FindObject("Box");
    box->SetLayer(9);
    box->Node().SetPosition({0, 5, 60});
    // The braces set every entry to zero, and zero means no limit of its own for a layer. Only
    // layer 9 is restricted, so the terrain is unaffected.
    std::array<float, Camera::LayerCount> distances{};
    distances[9] = 50.0f;
    camera->SetLayerCullDistances(distances);
    // The box has hardly any green, so green above 0.3 at the centre means that what lies behind
    // it is showing. At 60 m it is past the 50 m limit, and at 40 m it is within it.
    EXPECT_GT(Frame().GetPixel(640, 360).g, 0.3f) << "the far box is culled";
    // Terrains are counted apart from shapes, so the one culled shape is the box.
    EXPECT_EQ(m_renderer->LastCameraCounts().shapesCulled, 1);
    EXPECT_EQ(m_renderer->LastCameraCounts().terrainsDrawn, 1);

    box->Node().SetPosition({0, 5, 40});
    EXPECT_GT(Frame().GetPixel(640, 360).r, 0.5f) << "within the layer's distance it is drawn";
    distances[9] = 0.0f;
    camera->SetLayerCullDistances(distances);
    box->Node().SetPosition({0, 5, 60});
    EXPECT_GT(Frame().GetPixel(640, 360).r, 0.5f) << "0 falls back to the far plane";
}

TEST_F(SceneRendererTest, CanvasDrawsButtonRectangleAndTextPixels)
{
    SceneObject* canvas = Make("Canvas");
    // This scene has no camera. The canvas is drawn without one, and the rest of the frame is
    // expected to stay black.
    canvas->AddComponent<ui::Canvas>();
    SceneObject* button = Make("Button", canvas);
    RectLayout& rect = button->Node().MakeRect();
    // With the rectangle centred, 300 x 100 reaches 150 pixels left and right of column 640 and 50
    // above and below row 360.
    rect.sizeDelta = {300, 100};
    const Color buttonColor{0.2f, 0.6f, 0.9f, 1.0f};
    button->AddComponent<ui::Image>()->SetColor(buttonColor);
    button->AddComponent<ui::Button>();
    SceneObject* label = Make("Text", button);
    auto* text = label->AddComponent<ui::Text>();
    text->SetText("PLAY");
    text->SetFontSize(48);
    text->SetColor(Color::Black());

    const Image frame = Frame();
    // The button spans x 490..790 and rows 310..410 of the 1280 x 720 frame, around its centre.
    EXPECT_TRUE(Near(frame.GetPixel(500, 320), buttonColor, 0.01f));
    EXPECT_TRUE(Near(frame.GetPixel(100, 100), Color::Black(), 0.01f)) << "outside the canvas items";
    // Dark pixels are split into those within the band where the word belongs and those elsewhere
    // on the button. The second count catches text that is misplaced or too large.
    int inked = 0;
    int outsideInk = 0;
    for (int y = 310; y < 410; ++y)
        for (int x = 490; x < 790; ++x)
        {
            // Blue tells ink from button: the button has 0.9 and black text 0. A glyph edge
            // covering half a pixel gives about 0.45 and isn't counted, so only well-covered
            // pixels are.
            const bool dark = frame.GetPixel(x, y).b < 0.3f;
            const bool inTextBand = x > 560 && x < 720 && y > 330 && y < 390;
            (inTextBand ? inked : outsideInk) += dark ? 1 : 0;
        }
    EXPECT_GT(inked, 300) << "the glyphs of PLAY are drawn in the middle of the button";
    EXPECT_EQ(outsideInk, 0);
}

TEST_F(SceneRendererTest, FrameCaptureWritesEveryFormatOfTheSameFrame)
{
    BuildScene();
    Image captured;
    // Captures wait in a queue until the engine steps. All of them are requested before the single
    // Step below, which is what makes the files and the callback image show the same frame.
    FrameCapture::Of(E()).CaptureScreen([&](const Image& image) { captured = image; });
    for (const char* name : {"shot.png", "shot.exr", "shot.jpg", "shot.tga"})
        FrameCapture::Of(E()).CaptureScreen(m_folder.Path() / name);
    Image cameraShot;
    CaptureRequest hdrShot;
    // This request names a camera and its own size, so it is independent of the 1280 x 720 screen
    // captures in the same step.
    hdrShot.camera = E().FindObject("Main Camera")->GetComponent<Camera>();
    hdrShot.width = 320;
    hdrShot.height = 200;
    hdrShot.highDynamicRange = true;
    hdrShot.format = PixelFormat::RgbaFloat;
    // The callback writes to a local by reference, so that local must live until the step has run.
    // The request is moved into the queue next and must not be used afterwards.
    hdrShot.onCaptured = [&](const Image& image) { cameraShot = image; };
    FrameCapture::Of(E()).Request(std::move(hdrShot));
    E().Step();
    // An empty queue shows that one step served all the requests, so the files can be read
    // straight away.
    EXPECT_EQ(FrameCapture::Of(E()).PendingCount(), 0u);

    ASSERT_EQ(captured.Width(), 1280);
    for (const char* name : {"shot.png", "shot.exr", "shot.jpg", "shot.tga"})
    {
        const std::optional<Image> decoded = ImageDecoder::Read(m_folder.Path() / name);
        ASSERT_TRUE(decoded.has_value()) << name;
        EXPECT_EQ(decoded->Width(), 1280) << name;
        EXPECT_EQ(decoded->Height(), 720) << name;
        // Every file holds the frame the callback got: the lossless ones exactly, the JPEG closely.
        const float tolerance = std::string(name) == "shot.jpg" ? 0.06f : 0.002f;
        // One pixel each from the sky, the box and the ground, so a flipped image or swapped
        // channels would show up.
        for (auto [x, y] : {std::pair{100, 60}, std::pair{640, 360}, std::pair{100, 660}})
            EXPECT_TRUE(Near(decoded->GetPixel(x, y), captured.GetPixel(x, y), tolerance))
                << name << " " << x;
    }
    EXPECT_EQ(cameraShot.Width(), 320);
    EXPECT_EQ(cameraShot.Height(), 200);
    EXPECT_EQ(cameraShot.Format(), PixelFormat::RgbaFloat);
    // A high dynamic range capture must leave the camera's own setting as it was.
    EXPECT_TRUE(E().FindObject("Main Camera")->GetComponent<Camera>()->AllowHDR());
}

TEST_F(SceneRendererTest, CaptureWithUnknownExtensionIsRefusedWithAMessage)
{
    FrameCapture::Of(E()).CaptureScreen(m_folder.Path() / "shot.bmp");
    // The step gives a wrongly queued request its chance to write a file before the check that
    // none exists.
    E().Step();
    EXPECT_FALSE(std::filesystem::exists(m_folder.Path() / "shot.bmp"));
    EXPECT_TRUE(m_log.Contains("Cannot save a capture as \"" + (m_folder.Path() / "shot.bmp").string() +
                               "\": use a .exr, .jpg, .png or .tga file"));
}

TEST_F(SceneRendererTest, CamerasDrawInDepthOrderAndTexturesFollowTheirSize)
{
    Camera* first = BuildScene();
    SceneObject* overlayObject = Make("Overlay Camera");
    Camera* overlay = overlayObject->AddComponent<Camera>();
    // A solid yellow clear makes it obvious which camera drew last, as it fills the parts of the
    // view where that camera sees nothing.
    overlay->SetClearFlags(CameraClearFlags::SolidColor);
    overlay->SetBackgroundColor({1, 1, 0, 1});
    overlay->SetDepth(-1.0f); // below the main camera: drawn first, then covered
    EXPECT_GT(Frame().GetPixel(640, 360).r, 0.5f);
    // Yellow has a green of 1, so a value under 0.9 means that the main camera's sky was drawn
    // over it.
    EXPECT_LT(Frame().GetPixel(100, 60).g, 0.9f) << "the sky of the later camera covers the yellow";
    // The overlay now comes after the main camera, and its clear replaces the sky that was there.
    overlay->SetDepth(1.0f);
    EXPECT_TRUE(Near(Frame().GetPixel(100, 60), {1, 1, 0, 1}, 0.01f));

    RenderTexture texture(32, 16);
    first->SetTargetTexture(&texture);
    E().Step();
    EXPECT_EQ(m_renderer->ReadTexture(texture).Width(), 32);
    // The texture changes size between two frames while the camera still points at it. The next
    // step must draw at the new size without the texture being assigned again.
    texture.SetSize(48, 24);
    E().Step();
    EXPECT_EQ(m_renderer->ReadTexture(texture).Height(), 24);
}

TEST_F(SceneRendererTest, PaintedTerrainsJoinWhereTheFarPaintBegins)
{
    // Two flat rock-painted terrains one after the other from high above: the near one is drawn
    // with the grain (faded out by its far edge), the one wholly beyond the fade without it.
    SceneObject* eye = Make("Main Camera");
    eye->Node().SetPosition({0, 200, 0});
    eye->Node().SetRotation(Quaternion::Euler(15, 0, 0));
    // The far terrain ends at 1400.5 m, so the far plane is set beyond it.
    eye->AddComponent<Camera>()->SetFarClipPlane(2000.0f);
    Make("Sun")->AddComponent<Light>()->SetShadows(LightShadows::None);
    // Builds a terrain 600 m wide, centred on x = 0, that begins at z0 and runs for the given
    // length. The two calls cover 10 to 700 m and 700.5 to 1400.5 m.
    const auto painted = [&](const char* name, float z0, float length)
    {
        SceneObject* object = Make(name);
        object->Node().SetPosition({-300, 0, z0});
        Terrain* terrain = object->AddComponent<Terrain>();
        terrain->SetGrid(HeightGrid(33, {600, 1, length}));
        terrain->SetLayers({{"rock", 10.0f, 10.0f}});
        terrain->SetSplatResolution(4);
        return object;
    };
    painted("Near", 10.0f, 690.0f);
    SceneObject* far = painted("Far", 700.5f, 700.0f);
    // Averages every fourth column from 560 to 720 over the given rows, both ends included. Five
    // rows of 41 samples give 205 values, enough to smooth out the grain and leave the overall
    // color.
    const auto meanOfRows = [](const Image& image, int y0, int y1)
    {
        Color sum{0, 0, 0, 0};
        int n = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = 560; x <= 720; x += 4, ++n)
                sum = {sum.r + image.GetPixel(x, y).r, sum.g + image.GetPixel(x, y).g,
                       sum.b + image.GetPixel(x, y).b, 0};
        return Color{sum.r / n, sum.g / n, sum.b / n, 1};
    };
    // The seam at 700 m lies near row 370: rows 362-366 show about 735 m, rows 374-378 about 680 m.
    const Image both = Frame();
    // The second frame, without the far terrain, proves that the upper rows really show it.
    // Otherwise the comparison could pass by matching the near terrain with itself.
    far->SetActive(false);
    const Image nearOnly = Frame();
    const Color beyond = meanOfRows(both, 362, 366), before = meanOfRows(both, 374, 378);
    ASSERT_GT(std::fabs(meanOfRows(nearOnly, 362, 366).r - beyond.r) +
                  std::fabs(meanOfRows(nearOnly, 362, 366).b - beyond.b),
              0.05f)
        << "the rows beyond the seam are the far terrain's";
    // Each channel is compared on its own, so a shift in hue is caught even if the brightness
    // agrees.
    EXPECT_NEAR(beyond.r, before.r, 0.02f);
    EXPECT_NEAR(beyond.g, before.g, 0.02f);
    EXPECT_NEAR(beyond.b, before.b, 0.02f);
}

TEST_F(SceneRendererTest, PhysicsTerrainIsDrawnWhereItsNodePutsItAndFollowsEdits)
{
    Terrain* terrain = BuildSceneOnPhysicsTerrain();
    const Image flat = Frame();
    EXPECT_GT(flat.GetPixel(100, 660).g, flat.GetPixel(100, 660).b) << "ground below the horizon";
    EXPECT_GT(flat.GetPixel(100, 60).b, flat.GetPixel(100, 60).g) << "sky above it";

    // Raised to 20 m beyond the strip the camera stands on, the ground towers over the 5 m high
    // camera as a wall and hides the sky.
    std::vector<float> heights(33 * 33, 1.0f);
    // The heights lie row by row along z, and the first two rows stay at zero. With 12.5 m between
    // rows they are at z = -10 and 2.5, on either side of the camera at z = 0. The wall reaches
    // its full height at the third row, z = 15.
    std::fill(heights.begin(), heights.begin() + 2 * 33, 0.0f);
    terrain->MutableGrid().SetHeights(std::move(heights));
    // Heights set through MutableGrid() need this call for the drawn mesh to follow. The next
    // test's WriteHeightBlock does without it.
    terrain->MarkChanged();
    const Color raised = Frame().GetPixel(100, 60);
    EXPECT_GT(raised.g, raised.b);
}

TEST_F(SceneRendererTest, HeightBlocksArePatchedIntoTheMeshAndDrawAsAWholeRebuildWould)
{
    Terrain* terrain = BuildSceneOnPhysicsTerrain();
    // This first frame also builds the terrain's mesh. The blocks can only be patched into a mesh
    // that already exists.
    const Image flat = Frame();

    // A ridge across the view 40 m ahead and one raised sample, written as blocks.
    terrain->WriteHeightBlock(0, 4, HeightBlock{33, 2, std::vector<float>(66, 1.0f)});
    // Column 16 of 33 is x = 0 and row 2 is z = 15, so this sample stands straight ahead of the
    // camera. Its height is 0.3 of 20 m, or 6 m.
    terrain->WriteHeightBlock(16, 2, HeightBlock{1, 1, {0.3f}});
    const Image patched = Frame();
    // Two blocks were written, but the count is of meshes, and both went into the same one.
    EXPECT_EQ(m_renderer->LastCameraCounts().terrainMeshesPatched, 1);
    EXPECT_EQ(m_renderer->LastCameraCounts().terrainMeshesBuilt, 0);

    // No height changes here. The call only forces a full build, so that both frames come from the
    // same data by different routes.
    terrain->MarkChanged();
    const Image rebuilt = Frame();
    EXPECT_EQ(m_renderer->LastCameraCounts().terrainMeshesBuilt, 1);
    // std::equal is given no end for the second image and reads as many bytes as the first one
    // has, so the sizes must be known to match.
    ASSERT_EQ(patched.ByteSize(), rebuilt.ByteSize());
    EXPECT_TRUE(std::equal(patched.Data(), patched.Data() + patched.ByteSize(), rebuilt.Data()))
        << "the patched mesh draws exactly like one made whole from the same heights";
    EXPECT_FALSE(std::equal(flat.Data(), flat.Data() + flat.ByteSize(), patched.Data())) << "the ridge shows";
}

TEST_F(SceneRendererTest, TerrainDetailFallsWithDistanceAndHiddenChunksAreSkipped)
{
    Camera* camera = BuildScene();
    SceneObject* terrain = E().FindObject("Terrain");
    HeightGrid big(257, {512, 20, 512}, {-256, 0, -10});
    terrain->GetComponent<HeightGridShape>()->SetGrid(std::move(big));
    E().Step();
    // Each Step replaces the counts, so the value is copied before the camera moves.
    const int near = m_renderer->LastCameraCounts().terrainTriangles;
    camera->Node().SetPosition({0, 400, -200});
    E().Step();
    const int far = m_renderer->LastCameraCounts().terrainTriangles;
    camera->Node().SetPosition({0, 5, -20});
    camera->Node().SetRotation(Quaternion::Euler(-60, 180, 0)); // up and away from the grid
    E().Step();
    EXPECT_GT(near, 0);
    EXPECT_LT(far, near) << "seen from far away the terrain needs fewer triangles";
    EXPECT_EQ(m_renderer->LastCameraCounts().terrainTriangles, 0) << "nothing in view, nothing drawn";
    // A terrain still counts as drawn when all its chunks are out of view, so the triangle count
    // is what shows that nothing was sent.
    EXPECT_EQ(m_renderer->LastCameraCounts().terrainsDrawn, 1);

    // A terrain first drawn while out of view (a streamed tile behind the eye) draws nothing either.
    Make("Behind")->AddComponent<HeightGridShape>()->SetGrid(HeightGrid(65, {128, 20, 128}, {-64, 0, 100}));
    // This is the new grid's first frame, and the camera has never faced it. Preparing it must not
    // add any triangles.
    E().Step();
    EXPECT_EQ(m_renderer->LastCameraCounts().terrainTriangles, 0) << "a new terrain out of view";
}

// Chunks of the same detail share the samples along their seam; skirts hang only where the detail
// changes or the grid ends, and no seam lets the background through.
TEST_F(SceneRendererTest, SkirtsHangOnlyWhereDetailChangesAndNoSeamShowsAGap)
{
    SceneObject* eye = Make("Main Camera");
    eye->Node().SetPosition({0, 10, 0});
    eye->Node().SetRotation(Quaternion::Euler(90, 0, 0)); // straight down
    Camera* camera = eye->AddComponent<Camera>();
    camera->SetClearFlags(CameraClearFlags::SolidColor);
    // Magenta occurs nowhere in the terrain, so any such pixel is background showing through.
    const Color gap{1, 0, 1, 1};
    camera->SetBackgroundColor(gap);
    // 2 x 2 chunks of 32 cells, all touching the point below the eye: one level of detail.
    HeightGridShape* ground = Make("Terrain")->AddComponent<HeightGridShape>();
    // 65 samples over 64 m give cells of 1 m, and the origin at -32 puts the corner shared by the
    // four chunks right below the eye.
    ground->SetGrid(HeightGrid(65, {64, 20, 64}, {-32, 0, -32}));
    E().Step();
    // 64 x 64 cells of two triangles make 8192, and the border adds 4 x 64 x 2 = 512, for 8704 in
    // all. A skirt along an inner seam would raise the total and fail the exact comparison.
    constexpr int Surface = 64 * 64 * 2;
    constexpr int BorderSkirts = 4 * 64 * 2; // each border segment: two triangles facing out
    EXPECT_EQ(m_renderer->LastCameraCounts().terrainTriangles, Surface + BorderSkirts);

    // Rolling hills seen at a slant: many chunks at several levels of detail.
    HeightGrid hills(257, {512, 60, 512}, {-256, 0, -20});
    std::vector<float> heights(257 * 257);
    for (int z = 0; z < 257; ++z)
        for (int x = 0; x < 257; ++x)
            heights[static_cast<std::size_t>(z * 257 + x)] =
                0.5f +
                0.4f * std::sin(static_cast<float>(x) * 0.21f) * std::cos(static_cast<float>(z) * 0.17f);
    // The formula stays between 0.1 and 0.9, which over 60 m means hills from 6 to 54 m. The
    // camera at 90 m is therefore above all of them.
    hills.SetHeights(std::move(heights));
    ground->SetGrid(std::move(hills));
    eye->Node().SetPosition({0, 90, -20});
    eye->Node().SetRotation(Quaternion::Euler(35, 0, 0));
    const Image frame = Frame();
    int gaps = 0;
    // Only the lower half is searched, where the downward view meets the hills. Higher up, the
    // view may pass beyond the grid and show the background rightly.
    for (int y = 360; y < 720; ++y)
        for (int x = 0; x < 1280; ++x)
        {
            const Color c = frame.GetPixel(x, y);
            gaps += c.r > 0.9f && c.g < 0.1f && c.b > 0.9f ? 1 : 0;
        }
    EXPECT_EQ(gaps, 0) << "background pixels through the terrain's seams";
}

TEST_F(SceneRendererTest, SeeThroughShapesBlendAndTheRendererUnhooksOnDestruction)
{
    BuildScene();
    // Taken before the pane exists, at the same pixel the pane will cover.
    const Color sky = Frame().GetPixel(640, 100);
    SceneObject* pane = Make("Pane");
    pane->Node().SetPosition({0, 9, 10});
    pane->Node().SetLocalScale({40, 6, 0.1f});
    pane->AddComponent<MeshShape>()->SetColor({1, 1, 1, 0.5f});
    const Color blended = Frame().GetPixel(640, 100);
    // Half the pane and half the sky should mix. A sky red of 0.4 behind a pane lit to 1 would
    // give 0.7, whereas an unseen pane would leave 0.4 and an opaque one would give 1.
    EXPECT_GT(blended.r, sky.r + 0.1f) << "half of the white pane over the sky";
    EXPECT_LT(blended.r, 0.99f);

    // The engine outlives the renderer here and must step without it. The fixture's TearDown
    // resets the pointer again, which does nothing once it is empty.
    m_renderer.reset();
    FrameCapture::Of(E()).CaptureScreen([](const Image&) { FAIL() << "no renderer, no capture"; });
    E().Step();
    EXPECT_EQ(FrameCapture::Of(E()).PendingCount(), 1u);
    // The request is still queued, and its callback fails the test if it is ever called, so it is
    // dropped before teardown.
    FrameCapture::Of(E()).Clear();
}

} // namespace

// The sky drawn only where the terrain under the eye may leave it showing looks as the sky drawn
// over the whole view: over hills with a rolled camera, and at a terrain's edge looking past it.
TEST_F(SceneRendererTest, SkyBoundedByTheTerrainLooksAsTheWholeScreenSky)
{
    struct Case
    {
        const char* name;
        Vector3 position;
        Vector3 angles; ///< pitch, heading, roll in degrees
    };
    // The grid spans x from -200 to 200 and z from -10 to 390. The first view stays over the
    // hills, the second looks toward the edge 50 m away at x = 200, and the third looks out over
    // the near corner from 10 m and 5 m inside its edges.
    const Case cases[] = {
        {"rolled over hills", {0, 20, 100}, {6, 20, 35}},
        {"at the edge, looking past it", {150, 12, 150}, {4, 70, -10}},
        {"at a corner, looking down and out", {-190, 20, -5}, {20, -135, 5}},
    };
    BuildScene();
    // With the box gone, only terrain and sky are left to compare.
    E().Destroy(E().FindObject("Box"));
    HeightGrid grid(65, {400, 30, 400}, {-200, 0, -10});
    std::vector<float> heights(65 * 65);
    for (int z = 0; z < 65; ++z)
        for (int x = 0; x < 65; ++x)
            heights[static_cast<std::size_t>(z * 65 + x)] =
                0.3f +
                0.25f * std::sin(static_cast<float>(x) * 0.4f) * std::cos(static_cast<float>(z) * 0.3f);
    // The heights run from 0.05 to 0.55 of 30 m, or 1.5 to 16.5 m, which makes the skyline uneven.
    grid.SetHeights(std::move(heights));
    E().FindObject("Terrain")->GetComponent<HeightGridShape>()->SetGrid(std::move(grid));
    SceneObject* camera = E().FindObject("Main Camera");
    for (const Case& c : cases)
    {
        camera->Node().SetPosition(c.position);
        camera->Node().SetRotation(Quaternion::Euler(c.angles.x, c.angles.y, c.angles.z));
        // Both frames use the same camera and scene and differ only in this switch. It is set
        // before each frame because it keeps its value from one case to the next.
        m_renderer->SetSkyBoundedByTerrain(false);
        const Image whole = Frame();
        m_renderer->SetSkyBoundedByTerrain(true);
        const Image bounded = Frame();
        int differing = 0, skyPixels = 0;
        for (int y = 0; y < whole.Height(); ++y)
            for (int x = 0; x < whole.Width(); ++x)
            {
                const Color a = whole.GetPixel(x, y), b = bounded.GetPixel(x, y);
                // One 8-bit step of rounding is accepted. The comparison covers the whole frame,
                // since a sky cut too tightly may miss only a few pixels along the skyline.
                differing += Near(a, b, 1.5f / 255.0f) ? 0 : 1;
                skyPixels += a.b > a.g ? 1 : 0;
            }
        EXPECT_EQ(differing, 0) << c.name;
        // At least a twentieth of the frame, 46080 pixels, must be bluer than green in the
        // full-sky image. Without this, a view filled with terrain would pass while testing
        // nothing.
        EXPECT_GT(skyPixels, whole.Width() * whole.Height() / 20) << c.name << ": the sky shows";
    }
}
