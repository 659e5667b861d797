#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

namespace app
{

/// How a windowed session is set up.
struct WindowedSettings
{
    /// File of the stored settings (the player's progress).
    std::filesystem::path settingsFile;
    /// Seed of the process's random numbers.
    std::uint32_t seed = 1;
    /// Size of the window when it opens, pixels; the player may resize it.
    int width = 1280;
    int height = 720;
    /// Scene to start in; empty: build index 0 (the splash screen).
    std::string startScene;
    /// When set, the session is recorded into this scenario file and runs on the simulated frame
    /// clock (each frame 1/60 s of game time, paced to real time), so a headless replay matches it.
    std::filesystem::path recordFile;
};

/// Plays the game in a desktop window: the game's build list from build index 0 (the splash
/// screen) on the system clock, paced to the target frame rate, with the window's mouse, touches
/// and keys as input. The log is printed, one line at a time, to the given stream.
class WindowedGame
{
public:
    /// Frames per second while the game has not chosen a target frame rate.
    static constexpr int kDefaultFrameRate = 60;

    /// Prints the log to `out`.
    WindowedGame(std::ostream& out, WindowedSettings settings);

    /// Opens the window and plays until the game quits or the window is closed. Gives the process's
    /// exit code, or nothing (with the reason logged) when no window could be opened: there is no
    /// display, and the caller plays headless instead.
    std::optional<int> Play();

private:
    std::ostream& m_out;
    WindowedSettings m_settings;
};

} // namespace app
