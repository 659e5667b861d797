#include "platform/engine/render/FrameCapture.h"

namespace engine
{
namespace
{
std::vector<CaptureRequest>& Pending()
{
    static std::vector<CaptureRequest> pending;
    return pending;
}

bool OwnerGone(const CaptureRequest& request)
{
    return request.owner.GetHandle() != Handle{} && !request.owner;
}
} // namespace

void FrameCapture::Request(CaptureRequest request)
{
    Pending().push_back(std::move(request));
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
    taken.swap(Pending());
    std::erase_if(taken, OwnerGone);
    return taken;
}

std::size_t FrameCapture::PendingCount()
{
    return Pending().size();
}

void FrameCapture::Clear()
{
    Pending().clear();
}

} // namespace engine
