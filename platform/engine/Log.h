#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

enum class LogLevel
{
    Info,
    Warning,
    Error,
};

/// The one log of the process. Everything goes through a single replaceable sink, so tests capture
/// exact texts, the headless runner and the windowed game print them.
class Log
{
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, std::string_view text);

    /// Replaces the sink and returns the previous one. An empty sink writes to standard error.
    static Sink SetSink(Sink sink);

    /// "info", "warning" or "error".
    static std::string_view LevelName(LogLevel level);
};

/// Captures every log line while alive and restores the previous sink afterwards.
class LogCapture
{
public:
    struct Line
    {
        LogLevel level;
        std::string text;
    };

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& Lines() const { return m_lines; }
    /// Number of lines with exactly this text (any level).
    int Count(std::string_view text) const;
    /// Number of lines with exactly this text and level.
    int Count(LogLevel level, std::string_view text) const;
    bool Contains(std::string_view text) const { return Count(text) > 0; }
    void Clear() { m_lines.clear(); }

private:
    std::vector<Line> m_lines;
    Log::Sink m_previous;
};

} // namespace engine
