/*
 * Creates off-screen framebuffers with a colour texture and a depth-stencil buffer, clears them
 * and reads framebuffers back into images. Create and ReadFramebuffer put back the bindings they
 * change, so they can run in the middle of other drawing, whereas Bind and Clear leave the target
 * bound and the viewport set to its size. Both discard old GL errors before they start and check
 * for new ones at the end, reporting failure as a null pointer or an empty image. ReadPixels is
 * ReadFramebuffer applied to the target's own framebuffer.
 */
#include "platform/render/RenderTarget.h"

#include "platform/engine/Log.h"

#include <algorithm>
#include <string>

namespace engine
{
namespace
{
std::string SizeText(int width, int height)
{
    return std::to_string(width) + " x " + std::to_string(height);
}

// One integer of GL state; `fallback` stays when the driver does not answer.
GLint QueryInteger(const GlFunctions& gl, GLenum name, GLint fallback = 0)
{
    GLint value = fallback;
    gl.GetIntegerv(name, &value);
    return value;
}

// Errors left by earlier unrelated calls would otherwise be blamed on the next check.
void DiscardErrors(const GlFunctions& gl)
{
    // The count keeps the loop finite should GetError go on returning an error.
    for (int i = 0; i < 16 && gl.GetError() != GL_NO_ERROR; ++i)
    {
    }
}
} // namespace

int RenderTarget::MaxSize(const GlFunctions& gl)
{
    // This query writes two integers, width and height, so it needs an array and cannot go through
    // QueryInteger(). If it gets no answer, the starting values impose no extra limit; an
    // unanswered texture or renderbuffer query counts as 0, which makes Create() refuse every
    // size.
    GLint viewport[2] = {Image::MaxSize, Image::MaxSize};
    gl.GetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
    return std::min({QueryInteger(gl, GL_MAX_TEXTURE_SIZE), QueryInteger(gl, GL_MAX_RENDERBUFFER_SIZE),
                     static_cast<int>(viewport[0]), static_cast<int>(viewport[1]), Image::MaxSize});
}

std::unique_ptr<RenderTarget> RenderTarget::Create(const GlFunctions& gl, int width, int height,
                                                   bool highDynamicRange)
{
    const int limit = MaxSize(gl);
    if (width < 1 || height < 1 || width > limit || height > limit)
    {
        Log::Error("Render target size " + SizeText(width, height) + " is outside 1.." +
                   std::to_string(limit));
        return nullptr;
    }

    DiscardErrors(gl);
    // From here on the target owns what is generated, as the names go straight into its members.
    // Returning null further down runs the destructor, which deletes whatever was made.
    std::unique_ptr<RenderTarget> target(new RenderTarget(gl));
    target->m_width = width;
    target->m_height = height;
    target->m_highDynamicRange = highDynamicRange;

    // Remembered so that the caller's bindings can be put back on success and failure alike.
    const GLint previousTexture = QueryInteger(gl, GL_TEXTURE_BINDING_2D);
    const GLint previousRenderbuffer = QueryInteger(gl, GL_RENDERBUFFER_BINDING);
    const GLint previousFramebuffer = QueryInteger(gl, GL_DRAW_FRAMEBUFFER_BINDING);

    gl.GenTextures(1, &target->m_colorTexture);
    gl.BindTexture(GL_TEXTURE_2D, target->m_colorTexture);
    // The null pointer reserves storage without filling it, so the contents are undefined until
    // the target is cleared or drawn.
    gl.TexImage2D(GL_TEXTURE_2D, 0, highDynamicRange ? GL_RGBA16F : GL_RGBA8, width, height, 0, GL_RGBA,
                  highDynamicRange ? GL_HALF_FLOAT : GL_UNSIGNED_BYTE, nullptr);
    // No mipmaps: the default minification filter would leave the texture incomplete for sampling.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Clamping keeps linear filtering at a border from blending in texels of the opposite edge.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    gl.GenRenderbuffers(1, &target->m_depthBuffer);
    gl.BindRenderbuffer(GL_RENDERBUFFER, target->m_depthBuffer);
    // The packed format fits the combined depth-stencil attachment used below, and its size
    // matches the colour texture.
    gl.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);

    gl.GenFramebuffers(1, &target->m_framebuffer);
    gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, target->m_framebuffer);
    gl.FramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target->m_colorTexture,
                            0);
    gl.FramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                               target->m_depthBuffer);
    // Both checks are needed: running out of memory shows up as a GL error, an unsuitable
    // combination of attachments as the status. They are read before the bindings are restored, so
    // they speak only for the creation.
    const GLenum status = gl.CheckFramebufferStatus(GL_DRAW_FRAMEBUFFER);
    const GLenum error = gl.GetError();

    gl.BindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previousTexture));
    gl.BindRenderbuffer(GL_RENDERBUFFER, static_cast<GLuint>(previousRenderbuffer));
    gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(previousFramebuffer));

    if (status != GL_FRAMEBUFFER_COMPLETE || error != GL_NO_ERROR)
    {
        Log::Error("Could not create a " + SizeText(width, height) + (highDynamicRange ? " HDR" : "") +
                   " render target (framebuffer status " + std::to_string(status) + ", GL error " +
                   std::to_string(error) + ")");
        return nullptr;
    }
    return target;
}

RenderTarget::~RenderTarget()
{
    const GlFunctions& gl = *m_gl;
    // Zero means the object was never generated, as after a creation that failed halfway.
    if (m_framebuffer != 0)
        gl.DeleteFramebuffers(1, &m_framebuffer);
    if (m_depthBuffer != 0)
        gl.DeleteRenderbuffers(1, &m_depthBuffer);
    if (m_colorTexture != 0)
        gl.DeleteTextures(1, &m_colorTexture);
}

void RenderTarget::Bind() const
{
    // GL_FRAMEBUFFER sets the draw and the read binding together. The viewport is context state
    // and does not follow the framebuffer, so it has to be set too.
    m_gl->BindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    m_gl->Viewport(0, 0, m_width, m_height);
}

void RenderTarget::Clear(const Color& color) const
{
    const GlFunctions& gl = *m_gl;
    Bind();
    // Masks and the scissor test limit glClear; a clear is meant to cover the whole target.
    gl.Disable(GL_SCISSOR_TEST);
    // These settings outlast the call: afterwards the scissor test is off, depth writes are on and
    // the clear values are the ones given here.
    gl.DepthMask(GL_TRUE);
    gl.ClearColor(color.r, color.g, color.b, color.a);
    gl.ClearDepth(1.0);
    gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

Image RenderTarget::ReadPixels(PixelFormat format) const
{
    return ReadFramebuffer(*m_gl, m_framebuffer, m_width, m_height, format);
}

Image RenderTarget::ReadFramebuffer(const GlFunctions& gl, GLuint framebuffer, int width, int height,
                                    PixelFormat format)
{
    Image image(width, height, format);
    // An empty image has no memory for pixels to go to, so GL is left untouched.
    if (image.Empty())
        return image;

    DiscardErrors(gl);
    // Only the read binding is changed, so the framebuffer being drawn to stays as it is.
    const GLint previousRead = QueryInteger(gl, GL_READ_FRAMEBUFFER_BINDING);
    // The fallback of 4 is GL's own default, so restoring it is right even if the query gets no
    // answer.
    const GLint previousAlignment = QueryInteger(gl, GL_PACK_ALIGNMENT, 4);
    const GLint previousRowLength = QueryInteger(gl, GL_PACK_ROW_LENGTH);

    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    // Image rows are tightly packed; GL pads rows to 4 bytes by default, which overruns RGB rows of
    // widths that are not a multiple of 4.
    gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    // Zero means that rows are as long as the width read; a leftover value would space them
    // differently. With both settings, an RGB row of 5 pixels takes exactly 15 bytes, not 16.
    gl.PixelStorei(GL_PACK_ROW_LENGTH, 0);
    const GLenum layout = format == PixelFormat::Rgb8 ? GL_RGB : GL_RGBA;
    const GLenum type = format == PixelFormat::RgbaFloat ? GL_FLOAT : GL_UNSIGNED_BYTE;
    gl.ReadPixels(0, 0, width, height, layout, type, image.Data());
    const GLenum error = gl.GetError();

    // Restored before the error is looked at, so a failed read leaves the same state as a good
    // one.
    gl.PixelStorei(GL_PACK_ALIGNMENT, previousAlignment);
    gl.PixelStorei(GL_PACK_ROW_LENGTH, previousRowLength);
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previousRead));

    if (error != GL_NO_ERROR)
    {
        Log::Error("Reading back a " + SizeText(width, height) + " picture failed (GL error " +
                   std::to_string(error) + ")");
        return Image();
    }
    // GL delivers the bottom row first, so the flip puts the top row first: of three rows, the
    // first and last change places.
    image.FlipVertically();
    return image;
}

} // namespace engine
