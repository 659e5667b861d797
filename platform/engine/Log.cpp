/*
 * Passes each log line to one mutex-guarded sink, or to standard error when none is set.
 * LogCapture installs a sink that stores lines and puts the previous one back when destroyed, so
 * nested captures must end in reverse order.
 */
#include "platform/engine/Log.h"

#include <cstdio>
#include <mutex>

namespace engine
{
namespace
{
// The sink is swapped rarely but written from the loader threads' error paths too.
std::mutex g_sinkMutex;
Log::Sink g_sink;
} // namespace

void Log::Write(LogLevel level, std::string_view text)
{
    // Held while the sink runs, so lines never interleave; a sink must not log or call SetSink
    // itself, as this mutex is not recursive.
    std::lock_guard lock(g_sinkMutex);
    if (g_sink)
    {
        g_sink(level, text);
        return;
    }
    // The precision bounds the read, since a string_view need not end in a null.
    std::fprintf(stderr, "[%s] %.*s\n", LevelName(level).data(), static_cast<int>(text.size()), text.data());
}

Log::Sink Log::SetSink(Sink sink)
{
    std::lock_guard lock(g_sinkMutex);
    Sink previous = std::move(g_sink);
    g_sink = std::move(sink);
    return previous;
}

std::string_view Log::LevelName(LogLevel level)
{
    switch (level)
    {
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    return "info";
}

LogCapture::LogCapture()
{
    m_previous = Log::SetSink(
        [this](LogLevel level, std::string_view text) {
            // Copies the text, because the view may not outlive the call.
            m_lines.push_back({level, std::string(text)});
        });
}

LogCapture::~LogCapture()
{
    Log::SetSink(std::move(m_previous));
}

int LogCapture::Count(std::string_view text) const
{
    int n = 0;
    for (const Line& line : m_lines)
        n += line.text == text ? 1 : 0;
    return n;
}

int LogCapture::Count(LogLevel level, std::string_view text) const
{
    int n = 0;
    for (const Line& line : m_lines)
        n += (line.level == level && line.text == text) ? 1 : 0;
    return n;
}

} // namespace engine
