#pragma once

#include "platform/render/GlFunctions.h"

namespace engine
{

/// The "screen" a renderer draws the frame onto: a window's back buffer, or an off-screen picture
/// when there is no display. The same renderer draws to either.
class RenderSurface
{
public:
    virtual ~RenderSurface() = default;

    /// The OpenGL entry points of the surface's context.
    virtual const GlFunctions& Gl() const = 0;
    /// Makes the context current and brings the size up to date; false (logged) when the surface
    /// cannot be drawn this frame.
    virtual bool BeginFrame() = 0;
    /// The size of the engine's screen, given before each BeginFrame: an off-screen surface draws
    /// at that size; a window keeps the size the player gave it (and sets the screen from it).
    virtual void FollowScreen(int /*width*/, int /*height*/) {}
    /// The framebuffer object that shows on the screen (0 for a window).
    virtual GLuint Framebuffer() const = 0;
    /// Size in pixels.
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    /// Shows the finished frame (swaps a window's buffers; nothing off screen).
    virtual void Present() = 0;
};

} // namespace engine
