#pragma once

#include "platform/engine/math/Color.h"
#include "platform/engine/render/Image.h"
#include "platform/render/GlFunctions.h"

#include <memory>

namespace engine
{

/// An off-screen picture to draw into: a framebuffer object with a colour texture (RGBA 8 bits per
/// channel, or RGBA 16-bit float for high dynamic range) and a 24-bit depth buffer with 8 bits of
/// stencil.
///
/// Created, used and destroyed while the context of `gl` is current; the context must outlive it.
class RenderTarget
{
public:
    /// The largest width and height a target may have on this driver (and in an image).
    static int MaxSize(const GlFunctions& gl);

    /// Creates a width x height target (pixels, 1 up to the driver's limit). Gives null, with an
    /// error in the log, for a size the driver refuses or an incomplete framebuffer.
    static std::unique_ptr<RenderTarget> Create(const GlFunctions& gl, int width, int height,
                                                bool highDynamicRange);

    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    /// Width in pixels.
    int Width() const { return m_width; }
    /// Height in pixels.
    int Height() const { return m_height; }
    /// True for a 16-bit float colour buffer, whose values may exceed 1.
    bool HighDynamicRange() const { return m_highDynamicRange; }

    /// Makes this the framebuffer drawn into and read from, with the viewport covering all of it.
    void Bind() const;
    /// Binds the target and clears colour to `color`, depth to 1 and stencil to 0.
    void Clear(const Color& color) const;

    /// Reads the whole colour buffer into an image of `format`, top row first (GL's bottom-up rows
    /// are turned). Float images keep values above 1 of a high-dynamic-range target. Gives an empty
    /// image, with an error in the log, when the driver reports an error. Leaves the read
    /// framebuffer binding as it was.
    Image ReadPixels(PixelFormat format = PixelFormat::Rgba8) const;

    /// Reads the width x height colour picture of `framebuffer` (0: the window's back buffer) the same
    /// way as ReadPixels().
    static Image ReadFramebuffer(const GlFunctions& gl, GLuint framebuffer, int width, int height,
                                 PixelFormat format);

    /// The colour texture, for sampling the picture in a later pass.
    GLuint ColorTexture() const { return m_colorTexture; }
    /// The framebuffer object's name.
    GLuint Framebuffer() const { return m_framebuffer; }

private:
    explicit RenderTarget(const GlFunctions& gl) : m_gl(&gl) {}

    const GlFunctions* m_gl;
    int m_width = 0;
    int m_height = 0;
    bool m_highDynamicRange = false;
    GLuint m_framebuffer = 0;
    GLuint m_colorTexture = 0;
    GLuint m_depthBuffer = 0;
};

} // namespace engine
