#pragma once

#include "platform/engine/TypeId.h"

#include <cstddef>
#include <memory>
#include <type_traits>
#include <vector>

namespace engine
{

class Engine;

/// The services one engine owns, one instance per type: physics, the mobile services slot, UI
/// focus and selection, the frame-capture queue and whatever managers the toolkit adds. A service
/// is made on first use (from the engine when its constructor takes `Engine&`, else by default)
/// and destroyed with the engine, in reverse order of creation, after the scenes are gone.
/// Main thread only.
class ServiceContext
{
public:
    explicit ServiceContext(Engine& engine) : m_engine(engine) {}
    ~ServiceContext() { Clear(); }
    ServiceContext(const ServiceContext&) = delete;
    ServiceContext& operator=(const ServiceContext&) = delete;

    /// The engine's service of type T, made on first use.
    template <class T> T& Get()
    {
        if (T* existing = Find<T>())
            return *existing;
        std::unique_ptr<T> made;
        if constexpr (std::is_constructible_v<T, Engine&>)
            made = std::make_unique<T>(m_engine);
        else
            made = std::make_unique<T>();
        T& service = *made;
        // The constructor may have made other services first; the slot is looked up afterwards.
        Slot(TypeId<T>()) = &service;
        m_created.push_back(Owned{std::move(made)});
        return service;
    }
    /// The engine's service of type T when it was made, else null; never makes one.
    template <class T> T* Find() const
    {
        const std::size_t id = TypeId<T>();
        return id < m_slots.size() ? static_cast<T*>(m_slots[id]) : nullptr;
    }

    /// Destroys every service, last made first. A service made by another's destructor is
    /// destroyed in turn.
    void Clear()
    {
        while (!m_created.empty())
        {
            Owned last = std::move(m_created.back());
            m_created.pop_back();
            for (void*& slot : m_slots)
                if (slot == last.service.get())
                    slot = nullptr;
            last.service.reset();
        }
    }

private:
    /// Type-erased ownership: each service is deleted through its own type.
    struct Owned
    {
        template <class T>
        explicit Owned(std::unique_ptr<T> s)
            : service(s.release(), [](void* p) { delete static_cast<T*>(p); })
        {
        }
        std::unique_ptr<void, void (*)(void*)> service;
    };

    template <class T> static std::size_t TypeId() { return TypeIds<ServiceContext>::Of<T>(); }
    void*& Slot(std::size_t id)
    {
        if (id >= m_slots.size())
            m_slots.resize(id + 1, nullptr);
        return m_slots[id];
    }

    Engine& m_engine;
    std::vector<void*> m_slots;   ///< by type id; null while that service does not exist
    std::vector<Owned> m_created; ///< in order of creation
};

} // namespace engine
