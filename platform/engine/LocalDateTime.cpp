/*
 * Breaks a wall-clock instant into local calendar fields and prints them as a digits-only stamp.
 */
#include "platform/engine/LocalDateTime.h"

#include "platform/engine/Engine.h"

#include <cstdio>
#include <ctime>

namespace engine
{

LocalDateTime LocalDateTime::FromWallMilliseconds(std::int64_t milliseconds)
{
    // Floor division, so an instant just before 1970 falls into the previous second.
    std::int64_t seconds = milliseconds / 1000;
    // Division truncates towards zero: -1 ms gives 0 with remainder -1, so it becomes second -1,
    // while -1000 ms has no remainder and stays at -1.
    if (milliseconds % 1000 < 0)
        --seconds;
    const std::time_t instant = static_cast<std::time_t>(seconds);
    std::tm parts{};
    // Fills our own buffer, not shared static storage; on failure the default 1970 date is
    // returned.
    if (localtime_r(&instant, &parts) == nullptr)
        return {};
    return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec};
}

LocalDateTime LocalDateTime::Now(const Engine& engine)
{
    return FromWallMilliseconds(engine.WallMilliseconds());
}

std::string LocalDateTime::Compact() const
{
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d%02d", year, month, day, hour, minute, second);
    return text;
}

} // namespace engine
