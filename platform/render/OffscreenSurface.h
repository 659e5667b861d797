#pragma once

#include "platform/render/GlContext.h"
#include "platform/render/RenderSurface.h"
#include "platform/render/RenderTarget.h"
#include "platform/ui/Screen.h"

#include <memory>

namespace engine
{

/// The screen of a run without a display: an off-screen OpenGL context drawing into a picture the
/// size of the engine's screen (engine::ui::Screen, 1280 x 720 unless set), resized when that
/// changes. Headless runs and tests get real pictures from it.
class OffscreenSurface final : public RenderSurface
{
public:
    /// Creates the context and the picture; null (logged) when the machine offers no off-screen
    /// OpenGL.
    static std::unique_ptr<OffscreenSurface> Create();

    const GlFunctions& Gl() const override { return m_context->Gl(); }
    bool BeginFrame() override;
    void FollowScreen(int width, int height) override
    {
        m_width = width;
        m_height = height;
    }
    GLuint Framebuffer() const override { return m_target->Framebuffer(); }
    int Width() const override { return m_target->Width(); }
    int Height() const override { return m_target->Height(); }
    void Present() override {}

    /// The picture the last frame left, top row first.
    Image ReadPixels(PixelFormat format = PixelFormat::Rgba8) const { return m_target->ReadPixels(format); }

private:
    OffscreenSurface() = default;

    std::unique_ptr<GlContext> m_context;
    std::unique_ptr<RenderTarget> m_target;
    int m_width = static_cast<int>(ui::Screen::DefaultSize().x);
    int m_height = static_cast<int>(ui::Screen::DefaultSize().y);
};

} // namespace engine
