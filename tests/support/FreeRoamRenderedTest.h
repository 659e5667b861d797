#pragma once

#include "content/GameBuildList.h"
#include "photomode/ScreenShotter.h"
#include "platform/render/OffscreenSurface.h"
#include "platform/render/SceneRenderer.h"
#include "support/EngineTest.h"

#include <memory>

namespace testing_support
{

/// Free roam over the streamed world, drawn off screen, with the screenshots going to the test's
/// folder. `Open` loads it and lets the world stream in for the seconds given; with `menus` it
/// comes from the main menu scene, so the game's menus (kept across loads) are there too.
class FreeRoamRenderedTest : public EngineTest
{
protected:
    static void SetUpTestSuite() { s_surface = engine::OffscreenSurface::Create(); }
    static void TearDownTestSuite() { s_surface.reset(); }

    void Open(double seconds, bool menus = false)
    {
        ASSERT_NE(s_surface, nullptr) << "no off-screen OpenGL context";
        E().App().SetDocumentsFolder(m_folder.Path() / "Documents");
        content::GameBuildList::AddTo(E().Scenes());
        if (menus)
        {
            E().Scenes().Load(1);
            E().Step();
        }
        E().Scenes().Load("FreeRoam");
        E().StepSeconds(seconds);
        m_renderer = engine::SceneRenderer::Create(E(), *s_surface);
        ASSERT_NE(m_renderer, nullptr);
        shotter = E().FindComponent<Veldra::ScreenShotter>();
        ASSERT_NE(shotter, nullptr);
    }
    void TearDown() override
    {
        m_renderer.reset();
        EngineTest::TearDown();
    }

    static inline std::unique_ptr<engine::OffscreenSurface> s_surface;
    std::unique_ptr<engine::SceneRenderer> m_renderer;
    Veldra::ScreenShotter* shotter = nullptr;
};

} // namespace testing_support
