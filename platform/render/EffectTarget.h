#pragma once

#include "platform/render/GlFunctions.h"

#include <memory>

namespace engine
{

/// A picture the image effects draw into and read from: a colour texture (8-bit or 16-bit float
/// RGBA, filtered linearly so a smaller picture can be stretched) and, for the scene itself, a depth
/// texture the effects can read. With samples > 1 the scene is drawn into multi-sampled buffers
/// that Resolve() averages into the textures.
///
/// Created, used and destroyed while the context of `gl` is current.
class EffectTarget
{
public:
    struct Format
    {
        int width = 1;
        int height = 1;
        bool highDynamicRange = false;
        bool depth = false; ///< a depth texture besides the colour
        int samples = 1;    ///< > 1: multi-sampled drawing, resolved into the textures
        bool operator==(const Format&) const = default;
    };

    /// Null (logged) when the driver refuses the format.
    static std::unique_ptr<EffectTarget> Create(const GlFunctions& gl, const Format& format);
    ~EffectTarget();
    EffectTarget(const EffectTarget&) = delete;
    EffectTarget& operator=(const EffectTarget&) = delete;

    const Format& GetFormat() const { return m_format; }
    /// The framebuffer to draw into (the multi-sampled one when there is one).
    GLuint DrawFramebuffer() const { return m_samples != 0 ? m_samples : m_framebuffer; }
    /// Averages the multi-sampled colour and depth into the textures; nothing without samples.
    void Resolve() const;
    GLuint ColorTexture() const { return m_color; }
    GLuint DepthTexture() const { return m_depth; }

private:
    explicit EffectTarget(const GlFunctions& gl) : m_gl(&gl) {}
    bool CreateMultisampled();

    const GlFunctions* m_gl;
    Format m_format;
    GLuint m_framebuffer = 0;
    GLuint m_color = 0;
    GLuint m_depth = 0;
    GLuint m_samples = 0; ///< multi-sampled framebuffer
    GLuint m_sampleColor = 0;
    GLuint m_sampleDepth = 0;
};

} // namespace engine
