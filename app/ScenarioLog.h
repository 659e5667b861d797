#pragma once

#include "platform/engine/Log.h"

#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace app
{

/// The log of a scenario run: while alive it takes every line of the engine's log, keeps it for the
/// expectations and prints it with the simulated time in front ("[  12.350] text"; warnings and
/// errors say so). The runner's own notes go through Note(), so they are printed the same way but
/// never count as lines of the game's log.
class ScenarioLog
{
public:
    /// Seconds shown in front of a line, e.g. the engine's real (simulated) time.
    using TimeSource = std::function<double()>;

    /// Prints to `out`; `time` gives the stamp of each line. Installs itself as the log sink.
    ScenarioLog(std::ostream& out, TimeSource time);
    ~ScenarioLog();
    ScenarioLog(const ScenarioLog&) = delete;
    ScenarioLog& operator=(const ScenarioLog&) = delete;

    /// Every line the game logged so far, oldest first.
    const std::vector<engine::LogCapture::Line>& Lines() const { return m_lines; }
    /// Prints a line of the runner's own, stamped like the log's.
    void Note(std::string_view text);
    /// "[  12.350] " for `seconds`.
    static std::string Stamp(double seconds);

private:
    void Write(engine::LogLevel level, std::string_view text);

    std::ostream& m_out;
    TimeSource m_time;
    std::vector<engine::LogCapture::Line> m_lines;
    engine::Log::Sink m_previous;
};

} // namespace app
