#include "platform/render/CanvasRenderer.h"

#include "platform/render/OffscreenSurface.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/SpriteLibrary.h"
#include "platform/ui/Text.h"
#include "support/EngineTest.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>

namespace
{
using namespace engine;

bool Near(const Color& a, const Color& b, float tolerance = 0.02f)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

constexpr Color Red{1, 0, 0, 1};
constexpr Color Blue{0, 0, 1, 1};
constexpr Color Green{0, 1, 0, 1};

/// A width x height sprite: `inner` inside, `edge` within `frame` pixels of the sides.
ui::Sprite Painted(int width, int height, Color edge, Color inner, int frame, int border)
{
    ui::Sprite sprite{engine::Image(width, height, PixelFormat::Rgba8), border};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const bool onEdge = x < frame || y < frame || x >= width - frame || y >= height - frame;
            sprite.pixels.SetPixel(x, y, onEdge ? edge : inner);
        }
    return sprite;
}

// One off-screen context for the suite; the canvas renderer draws straight into its picture.
class CanvasRendererTest : public testing_support::EngineTest
{
protected:
    static void SetUpTestSuite() { s_surface = OffscreenSurface::Create(); }
    static void TearDownTestSuite() { s_surface.reset(); }

    void SetUp() override
    {
        ASSERT_NE(s_surface, nullptr) << "no off-screen OpenGL context (is Mesa's EGL driver installed?)";
        m_renderer = CanvasRenderer::Create(s_surface->Gl());
        ASSERT_NE(m_renderer, nullptr);
        m_canvas = Make("Canvas");
        m_canvas->AddComponent<ui::Canvas>()->SetScaleMode(ui::CanvasScaleMode::ConstantPixelSize);
    }
    void TearDown() override { m_renderer.reset(); }

    /// An image object centred on (x, y) from the screen's lower-left corner.
    ui::Image* Picture(const char* name, float x, float y, float w, float h, SceneObject* parent = nullptr)
    {
        SceneObject* o = Make(name, parent ? parent : m_canvas);
        RectLayout& rect = o->Node().MakeRect();
        rect.anchorMin = rect.anchorMax = {0, 0};
        rect.anchoredPosition = {x, y};
        rect.sizeDelta = {w, h};
        return o->AddComponent<ui::Image>();
    }
    ui::Text* Label(const char* text, ui::Image& on)
    {
        auto* label = Make("Label", &on.Object())->AddComponent<ui::Text>();
        label->SetText(text);
        return label;
    }

    /// Draws the canvases and reads the picture back; (x, y) of GetPixel count rows from the top.
    engine::Image Draw()
    {
        const GlFunctions& gl = s_surface->Gl();
        gl.BindFramebuffer(GL_FRAMEBUFFER, s_surface->Framebuffer());
        gl.ClearColor(0, 0, 0, 1);
        gl.Clear(GL_COLOR_BUFFER_BIT);
        m_renderer->Draw(E(), s_surface->Framebuffer(), 1280, 720);
        return s_surface->ReadPixels();
    }
    /// The pixel at (x, y) counted from the screen's lower-left corner.
    static Color At(const engine::Image& frame, int x, int y) { return frame.GetPixel(x, 719 - y); }

    static std::unique_ptr<OffscreenSurface> s_surface;
    std::unique_ptr<CanvasRenderer> m_renderer;
    SceneObject* m_canvas = nullptr;
};

std::unique_ptr<OffscreenSurface> CanvasRendererTest::s_surface;

TEST_F(CanvasRendererTest, AMenuOfSpritesAndTextsIsOneDrawCallUntilAClipChanges)
{
    ui::SpriteLibrary::Add("test-button", Painted(32, 32, Blue, Red, 4, 8));
    Picture("Backdrop", 640, 360, 1280, 720)->SetColor({0.1f, 0.1f, 0.1f, 1});
    for (int row = 0; row < 5; ++row)
    {
        ui::Image* face = Picture("Button", 640, 600 - static_cast<float>(row) * 90, 360, 72);
        face->SetSprite("test-button");
        Label("Play", *face);
    }
    Draw();
    EXPECT_EQ(m_renderer->LastStats().widgets, 11);
    EXPECT_EQ(m_renderer->LastStats().drawCalls, 1);
    EXPECT_EQ(m_renderer->LastStats().clipChanges, 0);

    // A masked list in the middle of the drawing order breaks the batch twice: into the clip
    // and out of it. Its items share the one clip.
    ui::Image* list = Picture("List", 200, 200, 300, 300);
    list->Object().AddComponent<ui::RectMask>();
    Picture("Item", 100, 100, 100, 20, &list->Object());
    Picture("Item", 100, 200, 100, 20, &list->Object());
    Picture("Footer", 640, 20, 1280, 40);
    Draw();
    EXPECT_EQ(m_renderer->LastStats().widgets, 15);
    EXPECT_EQ(m_renderer->LastStats().drawCalls, 3);
    EXPECT_EQ(m_renderer->LastStats().clipChanges, 2);
}

TEST_F(CanvasRendererTest, SpritesKeepTheirBorderAndTurnWithTheirObject)
{
    // A 16 x 16 sprite with a 4-pixel green frame kept at its size, drawn 200 x 100.
    ui::SpriteLibrary::Add("test-framed", Painted(16, 16, Green, Red, 4, 4));
    ui::Image* framed = Picture("Framed", 640, 360, 200, 100);
    framed->SetSprite("test-framed");
    engine::Image frame = Draw();
    EXPECT_TRUE(Near(At(frame, 542, 360), Green)) << "inside the kept border";
    EXPECT_TRUE(Near(At(frame, 580, 360), Red)) << "a stretched border would still be green here";
    EXPECT_TRUE(Near(At(frame, 640, 408), Green));
    EXPECT_TRUE(Near(At(frame, 640, 360), Red));

    // A bar whose right end is blue, turned a quarter counter-clockwise: the blue end points up.
    ui::Sprite halves{engine::Image(8, 2, PixelFormat::Rgba8), 0};
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 2; ++y)
            halves.pixels.SetPixel(x, y, x < 4 ? Red : Blue);
    ui::SpriteLibrary::Add("test-halves", std::move(halves));
    framed->SetColor({1, 1, 1, 0});
    ui::Image* bar = Picture("Bar", 300, 300, 200, 40);
    bar->SetSprite("test-halves");
    bar->Object().Node().SetLocalRotation(Quaternion::AngleAxis(90, Vector3::Forward()));
    frame = Draw();
    EXPECT_TRUE(Near(At(frame, 300, 360), Blue));
    EXPECT_TRUE(Near(At(frame, 300, 240), Red));
    EXPECT_TRUE(Near(At(frame, 360, 300), Color::Black())) << "where the bar lay before its turn";
}

TEST_F(CanvasRendererTest, AFullTextureIsRebuiltWithoutLosingWhatWasDrawn)
{
    // Two pictures that cannot share the texture: the second empties it after drawing the first.
    ui::SpriteLibrary::Add("test-big-red", Painted(1400, 1400, Red, Red, 0, 0));
    ui::SpriteLibrary::Add("test-big-blue", Painted(1400, 1400, Blue, Blue, 0, 0));
    Picture("Left", 320, 360, 200, 200)->SetSprite("test-big-red");
    Picture("Right", 960, 360, 200, 200)->SetSprite("test-big-blue");
    const engine::Image frame = Draw();
    EXPECT_GE(m_renderer->LastStats().textureRebuilds, 1);
    EXPECT_TRUE(Near(At(frame, 320, 360), Red));
    EXPECT_TRUE(Near(At(frame, 960, 360), Blue));
}

TEST_F(CanvasRendererTest, TextTallerThanTheLargestRasterIsEnlargedNotLost)
{
    // A 240-pixel capital "I" (its cap height is about 0.6 of the size) in a box: its stem is drawn
    // from a smaller rasterisation, enlarged to the full height of the letter.
    ui::Image* box = Picture("Box", 640, 360, 400, 400);
    box->SetColor({0, 0, 0, 0});
    ui::Text* label = Label("I", *box);
    label->SetFontSize(240);
    label->SetColor(Color::White());
    const engine::Image frame = Draw();
    int inkedRows = 0;
    for (int y = 160; y < 560; ++y)
        inkedRows += At(frame, 640, y).r > 0.5f ? 1 : 0;
    EXPECT_GT(inkedRows, 130);
    EXPECT_LT(inkedRows, 170);
    EXPECT_EQ(m_renderer->LastStats().drawCalls, 1);
}

TEST_F(CanvasRendererTest, UnknownSpritesDrawAPlainRectangleAndWarnOnce)
{
    Picture("Missing", 640, 360, 100, 100)->SetSprite("no-such-picture");
    Draw();
    const engine::Image frame = Draw();
    EXPECT_TRUE(Near(At(frame, 640, 360), Color::White()));
    EXPECT_EQ(
        m_log.Count(LogLevel::Warning,
                    "Sprite \"no-such-picture\" is not in the sprite library; a plain rectangle is drawn"),
        1);
}

} // namespace
