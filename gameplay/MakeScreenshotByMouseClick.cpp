/*
 * Turns a right click into a capture request: OnFrame gets a path from NextFileName, tries to
 * create the folder, hands the path to the frame capture and advances the counter.
 */
#include "gameplay/MakeScreenshotByMouseClick.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/FrameCapture.h"

#include <filesystem>
#include <iomanip>
#include <sstream>
#include <system_error>

namespace
{
constexpr const char* kFolder = "Assets/Screenshots";
}

std::string MakeScreenshotByMouseClick::NextFileName() const
{
    const engine::Camera* camera = mainCamera.Get();
    if (!camera)
        return {};
    std::ostringstream name;
    // The width applies only to the counter, the next value written: 7 becomes "07", 123 stays
    // "123", and the pixel sizes are not padded.
    name << kFolder << "/Sreenshot" << std::setfill('0') << std::setw(2) << counter << '_'
         << camera->PixelWidth() << 'x' << camera->PixelHeight() << "__SceneID"
         << GetEngine().Scenes().ActiveScene().Name() << ".png";
    return name.str();
}

void MakeScreenshotByMouseClick::OnFrame()
{
    if (!GetEngine().GetInput().GetMouseButtonDown(engine::MouseButton::Right))
        return;
    const std::string file = NextFileName();
    if (file.empty())
    {
        // Returning here leaves the counter alone, so the skipped click uses up no number.
        engine::Log::Warning("Screenshot skipped: no camera is set for its size");
        return;
    }
    std::error_code error;
    // With an error code this reports failure instead of throwing, and an existing folder is not
    // an error.
    std::filesystem::create_directories(kFolder, error);
    if (error)
        engine::Log::Warning(std::string("Screenshot folder could not be created: ") + error.message());
    // A picture that cannot be written is the capture's own failure (it logs it); the number is
    // used up either way.
    engine::FrameCapture::Of(GetEngine()).CaptureScreen(file);
    ++counter;
}
