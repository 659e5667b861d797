#include "world/streaming/ProcessMemory.h"

#include <fstream>
#include <unistd.h>

namespace Veldra
{

std::int64_t ProcessMemoryInUse()
{
    std::ifstream statm("/proc/self/statm");
    std::int64_t sizePages = 0;
    std::int64_t residentPages = 0;
    if (!(statm >> sizePages >> residentPages))
        return 0;
    return residentPages * static_cast<std::int64_t>(sysconf(_SC_PAGESIZE));
}

} // namespace Veldra
