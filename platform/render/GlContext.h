#pragma once

#include "platform/render/GlFunctions.h"

#include <memory>
#include <string>

namespace engine
{

/// An OpenGL context that draws without a window: EGL on Mesa's surfaceless platform, OpenGL 3.3
/// core or higher, no default framebuffer (draw into a RenderTarget).
///
/// Headless runs and tests render real pictures through it. It is current on one thread at a time;
/// the functions in Gl() are valid only while it is current there.
class GlContext
{
public:
    /// Creates the context and makes it current on the calling thread. Gives null, with an error in
    /// the log naming the step that failed, when the machine cannot provide one (no Mesa EGL driver,
    /// no surfaceless platform, OpenGL older than 3.3).
    static std::unique_ptr<GlContext> CreateOffscreen();

    ~GlContext();
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    /// Makes this context current on the calling thread. Returns false (logged) on failure.
    bool MakeCurrent();

    /// The OpenGL entry points of this context.
    const GlFunctions& Gl() const { return m_gl; }

    /// The driver's name for the renderer, e.g. "llvmpipe (LLVM 15.0.6, 256 bits)".
    const std::string& Renderer() const { return m_renderer; }
    /// The OpenGL version text the driver reports.
    const std::string& Version() const { return m_version; }

private:
    GlContext() = default;

    // EGL handles are kept as void* so that users of this header do not see the EGL headers.
    void* m_display = nullptr;
    void* m_context = nullptr;
    GlFunctions m_gl;
    std::string m_renderer;
    std::string m_version;
};

} // namespace engine
