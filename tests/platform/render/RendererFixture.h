#pragma once

#include "platform/render/OffscreenSurface.h"
#include "platform/render/SceneRenderer.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>
#include <memory>

namespace testing_support
{

// One off-screen context per suite (creating a Mesa context costs far more than a test); a fresh
// engine and renderer per test.
class RendererFixture : public EngineTest
{
protected:
    static void SetUpTestSuite() { s_surface = engine::OffscreenSurface::Create(); }
    static void TearDownTestSuite() { s_surface.reset(); }

    void SetUp() override
    {
        ASSERT_NE(s_surface, nullptr) << "no off-screen OpenGL context (is Mesa's EGL driver installed?)";
        m_renderer = engine::SceneRenderer::Create(E(), *s_surface);
        ASSERT_NE(m_renderer, nullptr);
    }
    void TearDown() override { m_renderer.reset(); }

    engine::Image Frame()
    {
        E().Step();
        return s_surface->ReadPixels();
    }

    static inline std::unique_ptr<engine::OffscreenSurface> s_surface;
    std::unique_ptr<engine::SceneRenderer> m_renderer;
};

} // namespace testing_support
