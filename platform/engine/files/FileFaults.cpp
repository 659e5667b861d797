#include "platform/engine/files/FileFaults.h"

#include <array>
#include <mutex>

namespace engine
{
namespace
{
struct Fault
{
    int error = 0;
    int remaining = 0;
};

constexpr std::size_t kStepCount = static_cast<std::size_t>(FileStep::Lock) + 1;

// Scene files are read off the main thread, so the table is shared between threads.
std::mutex g_mutex;
std::array<Fault, kStepCount> g_faults;
} // namespace

void InjectFileFault(FileStep step, int error, int count)
{
    const std::scoped_lock lock(g_mutex);
    g_faults[static_cast<std::size_t>(step)] = {error, count};
}

void ClearFileFaults()
{
    const std::scoped_lock lock(g_mutex);
    g_faults.fill({});
}

int TakeFileFault(FileStep step)
{
    const std::scoped_lock lock(g_mutex);
    Fault& fault = g_faults[static_cast<std::size_t>(step)];
    if (fault.remaining <= 0)
        return 0;
    --fault.remaining;
    return fault.error;
}

} // namespace engine
