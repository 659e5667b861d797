/*
 * Pairs an off-screen context with a render target that BeginFrame recreates when the requested
 * size differs.
 */
#include "platform/render/OffscreenSurface.h"

#include "platform/ui/Screen.h"

namespace engine
{

std::unique_ptr<OffscreenSurface> OffscreenSurface::Create()
{
    std::unique_ptr<OffscreenSurface> surface(new OffscreenSurface());
    surface->m_context = GlContext::CreateOffscreen();
    if (!surface->m_context)
        return nullptr;
    // Makes the first target, which the size and framebuffer getters dereference without a check.
    if (!surface->BeginFrame())
        return nullptr;
    return surface;
}

bool OffscreenSurface::BeginFrame()
{
    // The context must be current before a target is created.
    if (!m_context->MakeCurrent())
        return false;
    const int width = m_width;
    const int height = m_height;
    if (m_target && m_target->Width() == width && m_target->Height() == height)
        return true;
    std::unique_ptr<RenderTarget> target = RenderTarget::Create(m_context->Gl(), width, height, false);
    if (!target)
        return m_target != nullptr; // keep drawing at the old size rather than not at all
    m_target = std::move(target);
    return true;
}

} // namespace engine
