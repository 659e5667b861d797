#include "platform/engine/Handle.h"

#include <vector>

namespace engine
{
namespace
{
struct Slot
{
    Trackable* thing = nullptr;
    std::uint32_t generation = 1;
};

// Slot 0 stays empty so that the default handle never resolves.
std::vector<Slot>& Slots()
{
    static std::vector<Slot> slots(1);
    return slots;
}

std::vector<std::uint32_t>& FreeSlots()
{
    static std::vector<std::uint32_t> free;
    return free;
}
} // namespace

Handle HandleTable::Register(Trackable* thing)
{
    auto& slots = Slots();
    auto& free = FreeSlots();
    std::uint32_t index;
    if (!free.empty())
    {
        index = free.back();
        free.pop_back();
    }
    else
    {
        index = static_cast<std::uint32_t>(slots.size());
        slots.emplace_back();
    }
    slots[index].thing = thing;
    return {index, slots[index].generation};
}

void HandleTable::Release(Handle handle)
{
    auto& slots = Slots();
    if (handle.index == 0 || handle.index >= slots.size() ||
        slots[handle.index].generation != handle.generation)
        return;
    slots[handle.index].thing = nullptr;
    ++slots[handle.index].generation;
    FreeSlots().push_back(handle.index);
}

Trackable* HandleTable::Resolve(Handle handle)
{
    const auto& slots = Slots();
    if (handle.index >= slots.size())
        return nullptr;
    const Slot& slot = slots[handle.index];
    return slot.generation == handle.generation ? slot.thing : nullptr;
}

} // namespace engine
