#include "platform/engine/ProcessMemory.h"

#include <fstream>
#include <unistd.h>

namespace engine
{

std::uint64_t ProcessMemory::ResidentBytes()
{
    // The second number of statm is the resident set, in pages.
    std::ifstream statm("/proc/self/statm");
    std::uint64_t totalPages = 0;
    std::uint64_t residentPages = 0;
    if (!(statm >> totalPages >> residentPages))
        return 0;
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    return pageSize > 0 ? residentPages * static_cast<std::uint64_t>(pageSize) : 0;
}

} // namespace engine
