#pragma once

#include <cstdint>

namespace Veldra
{

/// Bytes of memory the process holds in RAM (its resident set), or 0 when it cannot be read.
/// The tile cache compares this with its limit: it is what a player's device runs out of.
std::int64_t ProcessMemoryInUse();

} // namespace Veldra
