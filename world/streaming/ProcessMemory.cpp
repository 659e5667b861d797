/*
 * Passes on the engine's resident byte count as a signed integer.
 */
#include "world/streaming/ProcessMemory.h"

#include "platform/engine/ProcessMemory.h"

namespace Veldra
{

std::int64_t ProcessMemoryInUse()
{
    return static_cast<std::int64_t>(engine::ProcessMemory::ResidentBytes());
}

} // namespace Veldra
