/*
 * Queues capture requests in the order they are made and hands the whole queue over at once. Both
 * CaptureScreen overloads build a request without a camera and pass it to Request.
 */
#include "platform/engine/render/FrameCapture.h"

#include "platform/engine/Engine.h"

namespace engine
{
namespace
{
bool OwnerGone(const CaptureRequest& request)
{
    // An owner that was never set has an empty handle and keeps its request; only a set handle
    // that no longer resolves counts as gone.
    return request.owner.GetHandle() != Handle{} && !request.owner;
}
} // namespace

FrameCapture& FrameCapture::Of(Engine& engine)
{
    return engine.Services().Get<FrameCapture>();
}

void FrameCapture::Request(CaptureRequest request)
{
    m_pending.push_back(std::move(request));
}

void FrameCapture::CaptureScreen(std::filesystem::path file)
{
    CaptureRequest request;
    request.file = std::move(file);
    Request(std::move(request));
}

void FrameCapture::CaptureScreen(std::function<void(const Image&)> onCaptured, PixelFormat format)
{
    CaptureRequest request;
    request.onCaptured = std::move(onCaptured);
    request.format = format;
    Request(std::move(request));
}

std::vector<CaptureRequest> FrameCapture::TakePending()
{
    std::vector<CaptureRequest> taken;
    taken.swap(m_pending);
    std::erase_if(taken, OwnerGone);
    return taken;
}

} // namespace engine
