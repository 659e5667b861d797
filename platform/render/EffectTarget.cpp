/*
 * Owns an offscreen picture that can be drawn into and then sampled as a texture, with optional
 * depth and multisampling. Without multisampling there is a single framebuffer over the textures.
 * With it, a second framebuffer over renderbuffers holds the samples, and Resolve must copy them
 * into the textures before those are read. Create and Resolve leave framebuffer 0 bound when they
 * have changed the binding, so callers must bind their own target again.
 */
#include "platform/render/EffectTarget.h"

#include "platform/engine/Log.h"

#include <string>

namespace engine
{
namespace
{
GLuint MakeTexture(const GlFunctions& gl, GLint internalFormat, GLenum format, GLenum type, int width, int height)
{
    GLuint texture = 0;
    gl.GenTextures(1, &texture);
    gl.BindTexture(GL_TEXTURE_2D, texture);
    // The null pointer reserves storage only; the contents are undefined until something is drawn
    // or cleared.
    gl.TexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, format, type, nullptr);
    const GLint filter = format == GL_DEPTH_COMPONENT ? GL_NEAREST : GL_LINEAR;
    // The default minifying filter expects mipmaps, and without them the texture would be
    // incomplete and could not be sampled properly.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    // Keeps lookups just past the border from bringing in pixels of the opposite edge.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl.BindTexture(GL_TEXTURE_2D, 0);
    return texture;
}

// Tests whichever framebuffer is bound, so it must be called while the one in question still is.
bool Complete(const GlFunctions& gl)
{
    return gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}
} // namespace

std::unique_ptr<EffectTarget> EffectTarget::Create(const GlFunctions& gl, const Format& format)
{
    std::unique_ptr<EffectTarget> target(new EffectTarget(gl));
    target->m_format = format;
    const bool hdr = format.highDynamicRange;
    target->m_color = MakeTexture(gl, hdr ? GL_RGBA16F : GL_RGBA8, GL_RGBA, hdr ? GL_HALF_FLOAT : GL_UNSIGNED_BYTE,
                                  format.width, format.height);
    if (format.depth)
        target->m_depth = MakeTexture(gl, GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, format.width,
                                      format.height);
    gl.GenFramebuffers(1, &target->m_framebuffer);
    gl.BindFramebuffer(GL_FRAMEBUFFER, target->m_framebuffer);
    gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target->m_color, 0);
    if (format.depth)
        gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, target->m_depth, 0);
    // Checked before CreateMultisampled, which binds another framebuffer. With samples at 1 or
    // less m_samples stays 0, and Resolve has nothing to do.
    bool ok = Complete(gl);
    if (ok && format.samples > 1)
        ok = target->CreateMultisampled();
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ok)
    {
        Log::Error("Image effect target of " + std::to_string(format.width) + " x " + std::to_string(format.height) +
                   " could not be created");
        // Destroying `target` frees whatever had been made up to the failure.
        return nullptr;
    }
    return target;
}

// Leaves m_samples bound for Create to unbind. Sample depth is attached even when the format asks
// for no depth texture, so depth testing works while drawing; Resolve then does not copy it.
bool EffectTarget::CreateMultisampled()
{
    const GlFunctions& gl = *m_gl;
    const bool hdr = m_format.highDynamicRange;
    gl.GenFramebuffers(1, &m_samples);
    gl.BindFramebuffer(GL_FRAMEBUFFER, m_samples);
    gl.GenRenderbuffers(1, &m_sampleColor);
    gl.BindRenderbuffer(GL_RENDERBUFFER, m_sampleColor);
    gl.RenderbufferStorageMultisample(GL_RENDERBUFFER, m_format.samples, hdr ? GL_RGBA16F : GL_RGBA8,
                                      m_format.width, m_format.height);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_sampleColor);
    gl.GenRenderbuffers(1, &m_sampleDepth);
    gl.BindRenderbuffer(GL_RENDERBUFFER, m_sampleDepth);
    // The same depth format as the m_depth texture, as a depth blit requires matching formats.
    gl.RenderbufferStorageMultisample(GL_RENDERBUFFER, m_format.samples, GL_DEPTH_COMPONENT24, m_format.width,
                                      m_format.height);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_sampleDepth);
    gl.BindRenderbuffer(GL_RENDERBUFFER, 0);
    return Complete(gl);
}

EffectTarget::~EffectTarget()
{
    const GlFunctions& gl = *m_gl;
    for (GLuint* framebuffer : {&m_framebuffer, &m_samples})
        if (*framebuffer != 0)
            gl.DeleteFramebuffers(1, framebuffer);
    for (GLuint* texture : {&m_color, &m_depth})
        if (*texture != 0)
            gl.DeleteTextures(1, texture);
    for (GLuint* buffer : {&m_sampleColor, &m_sampleDepth})
        if (*buffer != 0)
            gl.DeleteRenderbuffers(1, buffer);
}

void EffectTarget::Resolve() const
{
    if (m_samples == 0)
        return;
    const GlFunctions& gl = *m_gl;
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, m_samples);
    gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, m_framebuffer);
    const int w = m_format.width;
    const int h = m_format.height;
    // Source and target rectangles are equal because a multisampled blit cannot scale. The samples
    // of each pixel are merged into one colour here.
    gl.BlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // A separate pass only when there is a depth texture to receive it; depth may be blitted with
    // GL_NEAREST only.
    if (m_depth != 0)
        gl.BlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
}

} // namespace engine
