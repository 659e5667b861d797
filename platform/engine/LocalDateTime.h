#pragma once

#include <cstdint>
#include <string>

namespace engine
{

class Engine;

/// A calendar date and time of day in the machine's local time zone, to the second.
struct LocalDateTime
{
    int year = 1970;
    int month = 1; ///< 1..12
    int day = 1;   ///< 1..31
    int hour = 0;  ///< 0..23
    int minute = 0;
    int second = 0;

    /// The local time of a wall-clock instant (milliseconds since 1970, UTC).
    static LocalDateTime FromWallMilliseconds(std::int64_t milliseconds);
    /// The local time now on the engine's clock, so tests and replays can set it.
    static LocalDateTime Now(const Engine& engine);

    /// "yyyyMMddHHmmss": four-digit year, then two digits each, no separators.
    std::string Compact() const;
};

} // namespace engine
