#pragma once

#include <filesystem>
#include <sstream>
#include <string>

namespace engine
{
class Engine;
}

namespace app
{

/// Writes a windowed session as a scenario: the stored settings it started from, every key and
/// mouse event on the frame it reached the game (`input ...` steps between `wait N frames`), and,
/// at the end, expectations of what the session ended with (scene, menu stack, fuel, stored
/// settings). The session must run on the simulated frame clock, so a headless replay of the file
/// steps physics exactly as the session did and reaches the same outcome: a player's bug report
/// becomes a test.
class SessionRecorder
{
public:
    /// Records into `file` (written by Finish).
    explicit SessionRecorder(std::filesystem::path file);

    /// Before the first frame: the header and the stored settings the session starts from.
    void Begin(engine::Engine& game, std::uint32_t seed);
    /// After each frame: the input events that frame saw.
    void AfterFrame(engine::Engine& game);
    /// At the end: the expectations, then the file. Returns false (logged) when it cannot be written.
    bool Finish(engine::Engine& game);

private:
    void FlushWait();

    std::filesystem::path m_file;
    std::ostringstream m_text;
    int m_idleFrames = 0; ///< frames since the last one with events, not yet written
    float m_mouseX = 0.0f;
    float m_mouseY = 0.0f;
};

} // namespace app
