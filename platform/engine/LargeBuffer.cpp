#include "platform/engine/LargeBuffer.h"

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace engine
{

namespace
{
constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
} // namespace

void AdviseHugePages(void* data, std::size_t bytes)
{
#if defined(MADV_HUGEPAGE)
    // Only whole huge pages can be backed by one; below two of them the advice gains little.
    const auto begin = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t first = (begin + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t last = (begin + bytes) & ~(kHugePage - 1);
    if (data && last >= first + 2 * kHugePage)
        madvise(reinterpret_cast<void*>(first), last - first,
                MADV_HUGEPAGE); // advice: a refusal changes nothing
#else
    (void)data;
    (void)bytes;
#endif
}

} // namespace engine
