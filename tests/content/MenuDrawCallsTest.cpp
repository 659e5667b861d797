/*
 * Draws real menus off screen and counts the widgets, draw calls and texture rebuilds the canvas
 * renderer reports, then samples pixels of the interface pictures. The fixture runs the game from
 * its first scene into the main menu and keeps one renderer for the whole test, so the second
 * menu's numbers also depend on what the first draw left behind. The picture test stands apart: it
 * fills the sprite library itself and needs no engine or OpenGL context.
 */
#include "content/GameBuildList.h"
#include "content/art/InterfaceArt.h"
#include "platform/render/CanvasRenderer.h"
#include "platform/render/OffscreenSurface.h"
#include "platform/ui/SpriteLibrary.h"
#include "shell/LevelSelectMenu.h"
#include "shell/MainMenu.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace content
{
namespace
{

class MenuDrawCallsTest : public testing_support::EngineTest
{
protected:
    void SetUp() override
    {
        m_surface = engine::OffscreenSurface::Create();
        ASSERT_NE(m_surface, nullptr) << "no off-screen OpenGL context (is Mesa's EGL driver installed?)";
        m_canvas = engine::CanvasRenderer::Create(m_surface->Gl());
        ASSERT_NE(m_canvas, nullptr);
        GameBuildList::AddTo(E().Scenes());
        E().Scenes().Load(0);
        E().StepSeconds(5.0); // the splash fades into the main menu
    }
    // Drops the renderer while the surface whose OpenGL interface it was made from still exists.
    // It also runs after a failed SetUp, when the pointer may be null and the reset does nothing.
    void TearDown() override { m_canvas.reset(); }

    const engine::CanvasRenderer::Stats& Draw()
    {
        m_canvas->Draw(E(), m_surface->Framebuffer(), 1280, 720);
        return m_canvas->LastStats();
    }

    std::unique_ptr<engine::OffscreenSurface> m_surface;
    std::unique_ptr<engine::CanvasRenderer> m_canvas;
};

TEST_F(MenuDrawCallsTest, WholeMenusDrawInOneCallWithTheirPictures)
{
    ASSERT_NE(Quillmar::UI::MainMenu::Instance(), nullptr);
    // Kept as a copy, since Draw returns a reference to the renderer's latest statistics and is
    // called again below.
    const engine::CanvasRenderer::Stats mainMenu = Draw();
    EXPECT_GE(mainMenu.widgets, 12) << "background, title, five buttons and their labels";
    EXPECT_EQ(mainMenu.drawCalls, 1);

    Quillmar::UI::LevelSelectMenu::Open();
    E().Step();
    const engine::CanvasRenderer::Stats levelSelect = Draw();
    EXPECT_GE(levelSelect.widgets, 17) << "five level buttons with labels and a lock or star each";
    EXPECT_EQ(levelSelect.drawCalls, 1);
    EXPECT_EQ(levelSelect.textureRebuilds, 0);
    // The counts alone would not tell a picture from a missing one, so the log is searched for
    // sprites that were asked for by an unknown name.
    for (const auto& line : m_log.Lines())
        EXPECT_EQ(line.text.find("is not in the sprite library"), std::string::npos) << line.text;
}

TEST(InterfaceArtTest, EveryPictureIsPaintedAndSeeThroughAroundItsShape)
{
    InterfaceArt::AddToLibrary();
    for (const char* name :
         {InterfaceArt::kButton, InterfaceArt::kSteeringWheel, InterfaceArt::kThrottlePedal,
          InterfaceArt::kBrakePedal, InterfaceArt::kLock, InterfaceArt::kStar})
    {
        const engine::ui::Sprite* sprite = engine::ui::SpriteLibrary::Find(name);
        ASSERT_NE(sprite, nullptr) << name;
        const engine::Image& pixels = sprite->pixels;
        EXPECT_LT(pixels.GetPixel(0, 0).a, 0.1f) << name << ": the corner lies outside the rounded shape";
        EXPECT_GT(pixels.GetPixel(pixels.Width() / 2, pixels.Height() / 2).a, 0.9f) << name;
    }
    EXPECT_GT(engine::ui::SpriteLibrary::Find(InterfaceArt::kMenuBackground)->pixels.GetPixel(0, 0).a, 0.9f)
        << "the background covers the screen";
}

} // namespace
} // namespace content
