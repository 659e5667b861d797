#include "platform/engine/Handle.h"

#include <array>
#include <atomic>
#include <mutex>
#include <vector>

namespace engine
{
// The directory is constant-initialised (zero, in memory the process never touches until a
// block is made) and blocks are never freed: things may still be released while the process
// exits, and a block stays reachable from here.
constinit std::array<std::atomic<detail::HandleSlot*>, detail::kHandleMaxBlocks> detail::g_handleBlocks{};

namespace
{
using detail::g_handleBlocks;
using detail::kHandleBlockBits;
using detail::kHandleBlockSize;
using Slot = detail::HandleSlot;

// Registration and release change the free list and make blocks: under the lock.
struct Allocation
{
    std::mutex mutex;
    std::vector<std::uint32_t> free;
    std::uint32_t used = 1; ///< slot 0 stays empty so that the default handle never resolves
};

Allocation& Allocator()
{
    static Allocation* allocation = new Allocation; // never destroyed, for the same reason
    return *allocation;
}

Slot* SlotAt(std::uint32_t index)
{
    Slot* block = g_handleBlocks[index >> kHandleBlockBits].load(std::memory_order_acquire);
    return block ? &block[index & (kHandleBlockSize - 1)] : nullptr;
}
} // namespace

Handle HandleTable::Register(Trackable* thing)
{
    Allocation& allocation = Allocator();
    std::lock_guard lock(allocation.mutex);
    std::uint32_t index;
    if (!allocation.free.empty())
    {
        index = allocation.free.back();
        allocation.free.pop_back();
    }
    else
    {
        index = allocation.used++;
        std::atomic<Slot*>& block = g_handleBlocks[index >> kHandleBlockBits];
        if (!block.load(std::memory_order_relaxed))
            block.store(new Slot[kHandleBlockSize], std::memory_order_release);
    }
    Slot& slot = *SlotAt(index);
    slot.thing.store(thing, std::memory_order_release);
    return {index, slot.generation.load(std::memory_order_relaxed)};
}

void HandleTable::Release(Handle handle)
{
    Allocation& allocation = Allocator();
    std::lock_guard lock(allocation.mutex);
    Slot* slot = handle.index == 0 ? nullptr : SlotAt(handle.index);
    if (!slot || slot->generation.load(std::memory_order_relaxed) != handle.generation)
        return;
    // Empty first, then a new generation: a lookup that still matched the old generation reads
    // null rather than a thing that is going away.
    slot->thing.store(nullptr, std::memory_order_release);
    slot->generation.fetch_add(1, std::memory_order_release);
    allocation.free.push_back(handle.index);
}

} // namespace engine
