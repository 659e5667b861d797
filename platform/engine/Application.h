#pragma once

#include "platform/engine/math/Color.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

/// Fog of the engine's built-in renderer.
enum class FogMode
{
    Linear = 1,
    Exponential = 2,
    ExponentialSquared = 3,
};

/// Scene-wide render settings.
struct RenderSettings
{
    bool fog = false;
    FogMode fogMode = FogMode::ExponentialSquared;
    Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    float fogDensity = 0.01f;      ///< exponential modes
    float fogStartDistance = 0.0f; ///< linear mode, world units
    float fogEndDistance = 300.0f; ///< linear mode, world units
    Color ambientLight{0.2f, 0.2f, 0.2f, 1.0f};
    float ambientIntensity = 1.0f;
    std::string skyboxMaterial; ///< name of the sky material; empty: procedural gradient
};

/// Which lights cast shadows.
enum class ShadowQuality
{
    Disable,  ///< no shadows
    HardOnly, ///< one depth comparison per pixel
    All,      ///< soft (filtered) and hard shadows
};

/// Size of a shadow map cascade: 512, 1024, 2048 or 4096 texels a side.
enum class ShadowResolution
{
    Low,
    Medium,
    High,
    VeryHigh,
};

/// Quality settings; the level index picks one of the named levels.
struct QualitySettings
{
    std::vector<std::string> names{"Very Low", "Low", "Medium", "High", "Very High", "Ultra"};
    int level = 3;
    float shadowDistance = 150.0f; ///< world units
    ShadowQuality shadows = ShadowQuality::All;
    ShadowResolution shadowResolution = ShadowResolution::Medium;
    int shadowCascades = 2; ///< 1, 2 or 4 slices of the shadow distance, each with its own map
    float lodBias = 1.0f;   ///< > 1 keeps finer terrain detail further away
    int antiAliasing = 0;   ///< 0, 2, 4 or 8 samples
    /// Renders the scene below the window size (the UI stays sharp) when its rendering runs over
    /// `renderTimeShare` of the target frame rate's budget, and back up when it has time to spare.
    bool dynamicResolution = false;
    float minimumResolutionScale = 0.5f; ///< smallest fraction of the window's width and height
    /// Share of the frame budget the rendering aims to stay within while dynamic resolution is on
    /// (0.1..1). On a software rasteriser rendering takes the same cores as physics and game logic,
    /// so the scene shrinks before the whole frame is full; a GPU-bound game may raise it to 1.
    float renderTimeShare = 0.5f;
    int vSyncCount = 1; ///< 0 off, 1 every refresh, 2 every second refresh
};

/// Master audio state.
struct AudioSettings
{
    float masterVolume = 1.0f; ///< 0..1
    bool paused = false;
};

/// Services of the application around the game: quit, web links, frame pacing, global settings.
class Application
{
public:
    /// `headless`: there is no desktop to open links on; they are only logged.
    explicit Application(bool headless) : m_headless(headless) {}

    /// Asks the application to quit after the current frame.
    void Quit() { m_quitRequested = true; }
    bool QuitRequested() const { return m_quitRequested; }

    /// Opens a web link in the user's browser. Only http and https addresses are accepted; the
    /// browser is launched directly, never through a shell. Returns false when refused.
    bool OpenUrl(std::string_view url);
    /// Called with the address whenever a link cannot be opened (refused, or no browser), so the
    /// game can tell the player; the log says it too.
    void SetFailedLinkHandler(std::function<void(const std::string& url)> handler)
    {
        m_failedLink = std::move(handler);
    }
    /// The links opened so far (what tests and scenarios check).
    const std::vector<std::string>& OpenedUrls() const { return m_openedUrls; }
    /// True for an http or https address without spaces or control characters.
    static bool IsWebAddress(std::string_view url);

    /// Frames per second the loop aims for; -1 means as fast as the platform allows.
    int TargetFrameRate() const { return m_targetFrameRate; }
    void SetTargetFrameRate(int fps) { m_targetFrameRate = fps; }

    bool Headless() const { return m_headless; }
    /// Platform name, e.g. "Linux".
    std::string_view Platform() const { return "Linux"; }

    /// The user's documents folder (UserFolders::Documents() unless set for this run).
    std::filesystem::path DocumentsFolder() const;
    /// Points the documents folder elsewhere (tests, a private data folder); empty restores it.
    void SetDocumentsFolder(std::filesystem::path folder) { m_documentsFolder = std::move(folder); }

    QualitySettings& Quality() { return m_quality; }
    RenderSettings& Render() { return m_render; }
    AudioSettings& Audio() { return m_audio; }

private:
    bool m_headless;
    bool m_quitRequested = false;
    int m_targetFrameRate = -1;
    std::vector<std::string> m_openedUrls;
    std::function<void(const std::string&)> m_failedLink;
    QualitySettings m_quality;
    RenderSettings m_render;
    AudioSettings m_audio;
    std::filesystem::path m_documentsFolder;
};

} // namespace engine
