#pragma once

#include "platform/engine/Handle.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Image.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <vector>

namespace engine
{

class Engine;

/// One request for a picture of the next rendered frame.
struct CaptureRequest
{
    /// The camera to draw on its own into an off-screen picture; empty: the screen as shown
    /// (every screen camera and the user interface).
    Ref<Camera> camera;
    /// Size of a camera picture in pixels; 0 takes the screen size. Ignored for the screen.
    int width = 0;
    int height = 0;
    /// Draw a camera picture with high dynamic range (colours above 1 survive).
    bool highDynamicRange = false;
    /// Largest piece, in pixels, a camera picture is drawn in; 0 takes the driver's limit. A picture
    /// larger than the piece is drawn piece by piece and joined.
    int maxTileSize = 0;
    /// Pixel format of the image handed over.
    PixelFormat format = PixelFormat::Rgba8;
    /// Receives the picture at the rendering point of the frame; an empty image when it failed.
    std::function<void(const Image&)> onCaptured;
    /// When set, the picture is also encoded into this file, the format taken from the extension
    /// (.exr, .jpg, .png, .tga). The folder must exist.
    std::filesystem::path file;
    /// When set, the request is dropped if this component is destroyed before the frame renders.
    Ref<Component> owner;
};

/// Pictures of rendered frames on request, one queue per engine (a service of the engine):
/// screenshots, photo mode and debug captures ask here; the engine's renderer serves every pending
/// request at the rendering point of the next frame (after the frame's after-frame handlers,
/// before its end-of-frame routines). Without a renderer running, requests wait. Main thread only.
class FrameCapture
{
public:
    /// The engine's queue, made on first use.
    static FrameCapture& Of(Engine& engine);

    /// Queues a request for the next rendered frame.
    void Request(CaptureRequest request);
    /// Captures the screen of the next frame into a file (format by extension).
    void CaptureScreen(std::filesystem::path file);
    /// Captures the screen of the next frame and hands it to `onCaptured`.
    void CaptureScreen(std::function<void(const Image&)> onCaptured, PixelFormat format = PixelFormat::Rgba8);

    /// Takes every pending request, oldest first, dropping those whose owner is gone. Requests made
    /// while serving them wait for the frame after.
    std::vector<CaptureRequest> TakePending();
    /// Number of requests waiting.
    std::size_t PendingCount() const { return m_pending.size(); }
    /// Drops every pending request without serving it.
    void Clear() { m_pending.clear(); }

private:
    std::vector<CaptureRequest> m_pending;
};

} // namespace engine
