#pragma once

#include <cstdint>

namespace engine
{

/// How much memory this process uses.
class ProcessMemory
{
public:
    ProcessMemory() = delete;

    /// Bytes of the process's memory resident in RAM now, or 0 when the system does not say.
    static std::uint64_t ResidentBytes();
};

} // namespace engine
