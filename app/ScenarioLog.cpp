/*
 * Stands in as the engine's log sink while it lives, storing lines before printing them, then puts
 * the previous sink back.
 */
#include "app/ScenarioLog.h"

#include <cstdio>

namespace app
{

ScenarioLog::ScenarioLog(std::ostream& out, TimeSource time) : m_out(out), m_time(std::move(time))
{
    m_previous =
        engine::Log::SetSink([this](engine::LogLevel level, std::string_view text) { Write(level, text); });
}

ScenarioLog::~ScenarioLog()
{
    // Nested logs must end in reverse order, or an outdated sink returns.
    engine::Log::SetSink(std::move(m_previous));
}

std::string ScenarioLog::Stamp(double seconds)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "[%8.3f] ", seconds);
    return buffer;
}

void ScenarioLog::Note(std::string_view text)
{
    // Without a time source the stamp is 0.000.
    m_out << Stamp(m_time ? m_time() : 0.0) << text << '\n';
    m_out.flush();
}

void ScenarioLog::Write(engine::LogLevel level, std::string_view text)
{
    m_lines.push_back({level, std::string(text)});
    m_out << Stamp(m_time ? m_time() : 0.0);
    if (level != engine::LogLevel::Info)
        m_out << engine::Log::LevelName(level) << ": ";
    m_out << text << '\n';
}

} // namespace app
