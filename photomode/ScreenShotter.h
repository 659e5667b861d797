#pragma once

#include "environment/VeldraConstants.h"
#include "photomode/ScreenshotWriter.h"
#include "platform/engine/Component.h"
#include "platform/engine/KeyCode.h"
#include "platform/engine/math/Vector3.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Image.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace Veldra
{

/// Takes screenshots: the main camera drawn off screen at the chosen size, an optional watermark,
/// encoded as EXR (linear light, values above 1 kept), JPG, PNG or TGA into the screenshot folder of
/// the user's documents, under a name with the local time, the size and the camera's position and
/// heading. A shot is requested by the key or a button and drawn at the end of the same frame; the
/// encoding and writing run on a thread of their own.
class ScreenShotter : public engine::Component
{
public:
    engine::KeyCode m_screenShotKey = engine::KeyCode::F12;
    VeldraConstants::ImageFileType m_imageFormat = VeldraConstants::ImageFileType::Png;
    /// Folder under the project's data folder, used only by the authoring tools.
    std::string m_targetDirectory = "Veldra User Data/Screenshots";
    /// Folder under the user's documents folder.
    std::string m_buildTargetDirectory = "Halvorn Works/Veldra";
    VeldraConstants::ScreenshotResolution m_screenshotResolution =
        VeldraConstants::ScreenshotResolution::Resolution1920X1080;
    int m_targetWidth = 1920;
    int m_targetHeight = 1080;
    /// Shoot at the current screen size instead of the target size.
    bool m_useScreenSize = true;
    engine::Ref<engine::Camera> m_mainCamera;
    /// A shot is requested for the end of this frame.
    bool m_takeShot = false;
    bool m_refreshAssetDB = false;
    std::shared_ptr<const engine::Image> m_watermark;
    /// The save folder as the notice shows it.
    std::string m_lastSavedPath;
    /// A longer save folder is shown without this many leading characters.
    int m_maxSavePathCount = 40;
    /// Largest piece the picture is drawn in; 0: the driver's limit (tests force pieces with it).
    int m_maxTileSize = 0;

    /// Requests a shot at the end of this frame (a button's handler) and has the notice shown.
    void TakeHiResShot();
    /// Draws the camera and hands the picture to the writer.
    void TakeScreenshotAndSave();
    /// Sets the target size of a preset 0..8; any other value keeps the size.
    void UpdateScreenshotResolution(VeldraConstants::ScreenshotResolution res);
    /// The file the next shot of `width` x `height` goes to, creating the folder when missing;
    /// false (logged) when the folder cannot be made. A name already taken, on disk or by a shot
    /// still being written, gets a counter: " 2", " 3", ...
    bool ScreenShotName(int width, int height, std::string& name);
    /// Blends `watermark` into the lower right corner of `background` and returns it.
    static engine::Image& AddWatermark(engine::Image& background, const engine::Image& watermark);

    /// The folder shots go to: the documents folder plus m_buildTargetDirectory, with slashes.
    std::string SaveFolder() const;
    /// The name a shot gets before any counter, e.g. "…/Grab 20261224213000 w1920h1080 x-12y105z300r271.png".
    static std::string BaseName(const std::string& folder, const std::string& localTime, int width,
                                int height, engine::Vector3 position, float heading,
                                VeldraConstants::ImageFileType format);
    /// The save folder as the notice shows it: without its first `maxCount` characters when longer.
    static std::string ShortenedPath(const std::string& folder, int maxCount);
    /// Width and height of a preset 0..8.
    static std::optional<std::pair<int, int>> PresetSize(VeldraConstants::ScreenshotResolution res);

    /// What became of the shots: requests not yet written, and whether the last finished one was.
    int PendingShots() const { return m_pending; }
    bool LastShotWritten() const { return m_lastShotWritten; }
    /// The last file a shot was written to.
    const std::filesystem::path& LastShotFile() const { return m_lastShotFile; }
    /// Blocks until every shot handed to the writer is on disk, then reports them (tests, tools).
    void FinishPendingShots();

    /// The first camera tagged "MainCamera" or "Player", or null.
    static engine::Camera* FindMainCamera(engine::Engine& engine);

protected:
    void OnEnabled() override;
    void OnFirstActive() override;
    void OnFrame() override;
    void OnAfterFrame() override;
    void OnDisabled() override { m_refreshAssetDB = false; }

private:
    void TakeCameraIfMissing();
    void Captured(const engine::Image& image, const std::filesystem::path& file);
    void ReportFinishedShots();
    void Failed(const std::string& message);

    std::unique_ptr<ScreenshotWriter> m_writer;
    std::set<std::filesystem::path> m_namesInFlight;
    int m_pending = 0;
    bool m_lastShotWritten = false;
    std::filesystem::path m_lastShotFile;
};

} // namespace Veldra
