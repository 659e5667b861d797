/*
 * Takes screenshots of the main camera and saves them as image files. A key press or TakeHiResShot
 * makes OnAfterFrame start a shot, which settles size and file name and sends a capture request.
 * Captured passes the image to a ScreenshotWriter, and OnFrame collects the writer's results.
 * Until then m_namesInFlight and m_pending account for the shot: both are raised at the request
 * and lowered once, on an empty image or when its result comes in.
 */
#include "photomode/ScreenShotter.h"

#include "photomode/ScreenshotSavedManager.h"
#include "photomode/ScreenshotWatermark.h"
#include "platform/engine/Engine.h"
#include "platform/engine/LocalDateTime.h"
#include "platform/engine/Log.h"
#include "platform/engine/render/FrameCapture.h"
#include "platform/ui/Screen.h"

#include <array>
#include <cmath>

namespace Veldra
{
namespace
{
using ImageFileType = VeldraConstants::ImageFileType;
using ScreenshotResolution = VeldraConstants::ScreenshotResolution;

// Indexed by the number of the ScreenshotResolution value, so the order here must match that enum.
constexpr std::array<std::pair<int, int>, 9> kPresetSizes{{
    {640, 480},
    {800, 600},
    {1280, 720},
    {1366, 768},
    {1600, 900},
    {1920, 1080},
    {2560, 1440},
    {3840, 2160},
    {7680, 4320},
}};

engine::ImageFormat EncoderFormat(ImageFileType type)
{
    switch (type)
    {
    case ImageFileType::Exr:
        return engine::ImageFormat::Exr;
    case ImageFileType::Jpg:
        return engine::ImageFormat::Jpg;
    case ImageFileType::Tga:
        return engine::ImageFormat::Tga;
    case ImageFileType::Png:
        break;
    }
    // Png leaves the switch to arrive here, and so does a value outside the enum.
    return engine::ImageFormat::Png;
}

/// Heading of a camera: its rotation about the vertical axis in degrees, 0..360.
float Heading(const engine::SceneNode& node)
{
    // With x before z, 0 degrees looks along +z and 90 along +x. A forward of (-1, 0, 0) gives
    // -90, which becomes 270.
    const engine::Vector3 forward = node.Forward();
    float degrees = std::atan2(forward.x, forward.z) * 57.29578f;
    if (degrees < 0.0f)
        degrees += 360.0f;
    return degrees;
}

std::string Truncated(float value)
{
    // Cuts towards zero instead of rounding: 12.7 gives 12 and -12.7 gives -12.
    return std::to_string(static_cast<long long>(std::trunc(value)));
}
} // namespace

std::optional<std::pair<int, int>> ScreenShotter::PresetSize(ScreenshotResolution res)
{
    const auto index = static_cast<int>(res);
    // A value without a table entry gives no size, and UpdateScreenshotResolution then keeps the
    // one it had.
    if (index < 0 || index >= static_cast<int>(kPresetSizes.size()))
        return std::nullopt;
    return kPresetSizes[static_cast<std::size_t>(index)];
}

void ScreenShotter::UpdateScreenshotResolution(ScreenshotResolution res)
{
    if (const auto size = PresetSize(res))
    {
        m_targetWidth = size->first;
        m_targetHeight = size->second;
    }
}

engine::Camera* ScreenShotter::FindMainCamera(engine::Engine& engine)
{
    if (engine::Camera* main = engine::Camera::Main(engine))
        return main;
    for (engine::SceneObject* object : engine.FindAllWithTag("Player"))
        if (auto* camera = object->GetComponent<engine::Camera>(); camera && camera->IsActiveAndEnabled())
            return camera;
    return nullptr;
}

void ScreenShotter::TakeCameraIfMissing()
{
    // A camera already held is kept, even if another has become the main one since; the search
    // runs only when the reference is empty.
    if (!m_mainCamera)
        m_mainCamera = FindMainCamera(GetEngine());
}

void ScreenShotter::OnEnabled()
{
    TakeCameraIfMissing();
    // A failure is ignored at this point because ScreenShotName makes the folder again for each
    // shot and reports it there.
    std::error_code error;
    std::filesystem::create_directories(SaveFolder(), error);
}

void ScreenShotter::OnFirstActive()
{
    TakeCameraIfMissing();
}

void ScreenShotter::OnFrame()
{
    ReportFinishedShots();
}

void ScreenShotter::OnAfterFrame()
{
    // Key and flag in the same frame give one shot, not two, since TakeScreenshotAndSave clears
    // the flag.
    if (GetEngine().GetInput().GetKeyDown(m_screenShotKey) || m_takeShot)
        TakeScreenshotAndSave();
}

void ScreenShotter::TakeHiResShot()
{
    m_takeShot = true;
    if (ScreenshotSavedManager* notice = ScreenshotSavedManager::Instance())
        notice->ShowScreenshotSavedText();
}

std::string ScreenShotter::SaveFolder() const
{
    std::string folder = (GetEngine().App().DocumentsFolder() / m_buildTargetDirectory).string();
    // Forward slashes throughout and none at the end, because BaseName joins the file name on with
    // its own slash.
    for (char& c : folder)
        if (c == '\\')
            c = '/';
    if (!folder.empty() && folder.back() == '/')
        folder.pop_back();
    return folder;
}

std::string ScreenShotter::ShortenedPath(const std::string& folder, int maxCount)
{
    // maxCount is the number of characters cut from the front, not the length of the result: with
    // 5, "/home/a/Shots" becomes "/a/Shots". A folder no longer than that, or a negative count,
    // returns the folder whole.
    if (maxCount < 0 || folder.size() <= static_cast<std::size_t>(maxCount))
        return folder;
    return folder.substr(static_cast<std::size_t>(maxCount));
}

std::string ScreenShotter::BaseName(const std::string& folder, const std::string& localTime, int width,
                                    int height, engine::Vector3 position, float heading, ImageFileType format)
{
    // At 1920 by 1080, position (12.7, 3.2, -40.5) and heading 270, the part after the time reads
    // w1920h1080 x12y3z-40r270, followed by the extension.
    return folder + "/Grab " + localTime + " w" + std::to_string(width) + "h" + std::to_string(height) +
           " x" + Truncated(position.x) + "y" + Truncated(position.y) + "z" + Truncated(position.z) + "r" +
           Truncated(heading) + std::string(engine::ImageEncoder::Extension(EncoderFormat(format)));
}

bool ScreenShotter::ScreenShotName(int width, int height, std::string& name)
{
    const std::string folder = SaveFolder();
    // A missing folder is made here, so a shot is never dropped for want of one; only a folder that
    // cannot be made fails the shot.
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error || !std::filesystem::is_directory(folder))
    {
        engine::Log::Error("Could not create the screenshot folder \"" + folder +
                           "\": " + (error ? error.message() : std::string("not a folder")));
        return false;
    }
    m_lastSavedPath = ShortenedPath(folder, m_maxSavePathCount);
    engine::Vector3 position;
    float heading = 0.0f;
    if (const engine::Camera* camera = m_mainCamera.Get())
    {
        position = camera->Node().Position();
        heading = Heading(camera->Node());
    }
    const std::string base = BaseName(folder, engine::LocalDateTime::Now(GetEngine()).Compact(), width,
                                      height, position, heading, m_imageFormat);
    // Names carry the time to the second: a second shot within it gets a counter before the
    // extension instead of overwriting the first.
    const std::string extension(engine::ImageEncoder::Extension(EncoderFormat(m_imageFormat)));
    const std::string stem = base.substr(0, base.size() - extension.size());
    name = base;
    // A file still being captured or written may not be on disk yet, so the names in flight are
    // checked as well. The second shot of a second ends in 2, the third in 3.
    for (int counter = 2; std::filesystem::exists(name) || m_namesInFlight.count(name) > 0; ++counter)
        name = stem + " " + std::to_string(counter) + extension;
    return true;
}

engine::Image& ScreenShotter::AddWatermark(engine::Image& background, const engine::Image& watermark)
{
    ScreenshotWatermark::Apply(background, watermark);
    return background;
}

void ScreenShotter::TakeScreenshotAndSave()
{
    // Cleared before anything can fail, so a failed shot is not tried again every frame.
    m_takeShot = false;
    TakeCameraIfMissing();
    // The screen size is read at each shot and replaces a preset chosen through
    // UpdateScreenshotResolution.
    if (m_useScreenSize)
    {
        const engine::Vector2 screen = engine::ui::Screen::Size(GetEngine());
        m_targetWidth = static_cast<int>(screen.x);
        m_targetHeight = static_cast<int>(screen.y);
    }
    m_refreshAssetDB = true;
    engine::Camera* camera = m_mainCamera.Get();
    if (!camera)
    {
        Failed("Cannot take a screenshot: there is no main camera");
        return;
    }
    std::string name;
    if (!ScreenShotName(m_targetWidth, m_targetHeight, name))
    {
        Failed("Cannot take a screenshot: the screenshot folder is missing");
        return;
    }
    // Exr stores floating-point colour, so it is captured in high dynamic range; the other formats
    // get 8 bits per channel.
    const bool exr = m_imageFormat == ImageFileType::Exr;
    engine::CaptureRequest request;
    request.camera = camera;
    request.width = m_targetWidth;
    request.height = m_targetHeight;
    request.highDynamicRange = exr;
    request.format = exr ? engine::PixelFormat::RgbaFloat : engine::PixelFormat::Rgb8;
    request.maxTileSize = m_maxTileSize;
    request.owner = this;
    // The callback holds a reference it can test rather than a bare this, so an image that arrives
    // after the object is gone is dropped.
    const engine::Ref<ScreenShotter> self(this);
    const std::filesystem::path file = name;
    request.onCaptured = [self, file](const engine::Image& image)
    {
        if (ScreenShotter* shotter = self.Get())
            shotter->Captured(image, file);
    };
    // Entered before the request goes out, so that the entries exist whenever Captured or
    // ReportFinishedShots comes to remove them.
    m_namesInFlight.insert(file);
    ++m_pending;
    engine::FrameCapture::Of(GetEngine()).Request(std::move(request));
}

void ScreenShotter::Captured(const engine::Image& image, const std::filesystem::path& file)
{
    // An empty image means the capture failed. It never reaches the writer, so no result will
    // follow and the shot has to be signed off here.
    if (image.Empty())
    {
        m_namesInFlight.erase(file);
        --m_pending;
        Failed("Cannot take a screenshot: the camera could not be drawn at " + std::to_string(m_targetWidth) +
               " x " + std::to_string(m_targetHeight));
        return;
    }
    // Made with the first good image, which is why ReportFinishedShots and FinishPendingShots test
    // for a missing writer.
    if (!m_writer)
        m_writer = std::make_unique<ScreenshotWriter>();
    m_writer->Submit({image, m_watermark, EncoderFormat(m_imageFormat), file});
}

void ScreenShotter::ReportFinishedShots()
{
    if (!m_writer)
        return;
    for (const ScreenshotWriter::Result& result : m_writer->TakeResults())
    {
        // A shot that could not be written is signed off too, which frees its name; only
        // m_lastShotWritten and the missing log line tell it apart.
        m_namesInFlight.erase(result.file);
        --m_pending;
        m_lastShotWritten = result.written;
        m_lastShotFile = result.file;
        if (result.written)
            engine::Log::Info("Took screenshot to: " + result.file.string());
    }
}

void ScreenShotter::FinishPendingShots()
{
    // Waiting comes first so that the report below picks up the results of the images the writer
    // still had in hand.
    if (m_writer)
        m_writer->WaitUntilIdle();
    ReportFinishedShots();
}

void ScreenShotter::Failed(const std::string& message)
{
    m_lastShotWritten = false;
    engine::Log::Error(message);
}

} // namespace Veldra
