#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace engine
{

/// Identifies one live engine-owned thing (scene object or component): a slot and the slot's
/// generation when the thing was registered. Index 0 is never used, so a default handle is empty.
struct Handle
{
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    constexpr bool operator==(const Handle&) const = default;
};

class Trackable;

namespace detail
{
/// One slot of the handle table: the thing registered in it and the generation its handles carry.
struct HandleSlot
{
    std::atomic<Trackable*> thing{nullptr};
    std::atomic<std::uint32_t> generation{1};
};

// Slots live in blocks that never move once made, so a lookup needs no lock while another
// thread's engine registers things and the table grows.
inline constexpr std::uint32_t kHandleBlockBits = 14;
inline constexpr std::uint32_t kHandleBlockSize = 1u << kHandleBlockBits;
inline constexpr std::size_t kHandleMaxBlocks = std::size_t(1) << (32 - kHandleBlockBits);

/// The directory of slot blocks (null where no block was made yet). Defined in Handle.cpp; visible
/// here so that resolving a handle is inlined: a weak reference is read far more often than made.
extern std::array<std::atomic<HandleSlot*>, kHandleMaxBlocks> g_handleBlocks;
} // namespace detail

/// Process-wide table from handles to live things. A slot's generation grows when its thing is
/// destroyed, so every handle to it reads empty from then on. Handles are unique in the process,
/// so a reference never reads another engine's thing. Engines on different threads may share it:
/// registering and releasing take a lock, looking up takes none (slots never move). A handle is
/// looked up on the thread of the engine that owns its thing.
class HandleTable
{
public:
    static Handle Register(Trackable* thing);
    static void Release(Handle handle);
    /// The live thing behind `handle`, or null once it was destroyed.
    static Trackable* Resolve(Handle handle)
    {
        const detail::HandleSlot* block =
            detail::g_handleBlocks[handle.index >> detail::kHandleBlockBits].load(std::memory_order_acquire);
        if (!block)
            return nullptr;
        const detail::HandleSlot& slot = block[handle.index & (detail::kHandleBlockSize - 1)];
        if (slot.generation.load(std::memory_order_acquire) != handle.generation)
            return nullptr;
        return slot.thing.load(std::memory_order_acquire);
    }
};

/// Base of everything a weak reference can point at. Registers itself for its whole lifetime.
class Trackable
{
public:
    Trackable() : m_handle(HandleTable::Register(this)) {}
    virtual ~Trackable() { HandleTable::Release(m_handle); }
    Trackable(const Trackable&) = delete;
    Trackable& operator=(const Trackable&) = delete;

    /// The handle that weak references to this thing store.
    Handle GetHandle() const { return m_handle; }

private:
    Handle m_handle;
};

/// A weak reference that reads empty once its target is destroyed. This is the only way a field
/// may point at another object or component; raw pointers live only inside one call.
template <class T> class Ref
{
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target)
    {
        if (target)
            m_handle = static_cast<const Trackable*>(target)->GetHandle();
    }
    template <class U>
    requires std::is_base_of_v<T, U> Ref(const Ref<U>& other) : m_handle(other.GetHandle()) {}

    /// The target, or null when it was destroyed or never set.
    T* Get() const { return static_cast<T*>(HandleTable::Resolve(m_handle)); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }
    Handle GetHandle() const { return m_handle; }
    void Reset() { m_handle = {}; }

private:
    Handle m_handle;
};

} // namespace engine
