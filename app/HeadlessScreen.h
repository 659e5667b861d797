#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine
{
class Engine;
class OffscreenSurface;
class SceneRenderer;
} // namespace engine

namespace app
{

/// The screen of a headless run: the game is drawn off screen, so every picture asked of a frame
/// (a debug screenshot, a capture) is a real picture. Only frames somebody asked a picture of are
/// drawn, so a run nobody watches stays as fast as without a screen. Given a folder, it also keeps
/// a picture of each scene once that scene has been active for a moment, and of the last frame.
class HeadlessScreen
{
public:
    /// Seconds (of the run's real time) a scene has been active before its picture is taken, so
    /// that fades have settled.
    static constexpr double kSettleSeconds = 2.0;

    /// Draws `game` off screen from now on; pictures of the run go into `folder` (which must exist)
    /// unless it is empty. Null, with the reason logged, when the machine offers no off-screen
    /// drawing.
    static std::unique_ptr<HeadlessScreen> Attach(engine::Engine& game, std::filesystem::path folder);
    ~HeadlessScreen();
    HeadlessScreen(const HeadlessScreen&) = delete;
    HeadlessScreen& operator=(const HeadlessScreen&) = delete;

    /// Takes the picture of the frame as it stands and says where the run's pictures went, e.g.
    /// "4 screenshots in /tmp/shots"; empty without a folder.
    std::string Finish();

private:
    HeadlessScreen(engine::Engine& game, std::filesystem::path folder);
    /// Runs at the rendering point of every frame.
    void OnRenderPoint();
    void RequestPicture(const std::string& label);

    engine::Engine& m_game;
    std::filesystem::path m_folder;
    std::unique_ptr<engine::OffscreenSurface> m_surface;
    std::unique_ptr<engine::SceneRenderer> m_renderer;
    std::string m_scene;       ///< the active scene when last looked
    double m_sceneSince = 0.0; ///< real time it became active
    bool m_scenePictured = false;
    std::vector<std::filesystem::path> m_pictures; ///< files asked for, in order
};

} // namespace app
