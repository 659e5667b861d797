#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine::ui
{

/// Identifies one listener of an event so that it can be removed again; 0 is "none".
using ListenerId = std::uint64_t;

/// A widget event that listeners add themselves to and remove themselves from.
template <class... Args> class Event
{
public:
    using Listener = std::function<void(Args...)>;

    /// Adds a listener; returns the id that removes it.
    ListenerId AddListener(Listener listener)
    {
        const ListenerId id = m_nextId++;
        m_listeners.push_back({id, std::move(listener)});
        return id;
    }
    /// Removes the listener with this id; an unknown id changes nothing.
    void RemoveListener(ListenerId id)
    {
        std::erase_if(m_listeners, [id](const Entry& e) { return e.id == id; });
    }
    /// Removes every listener.
    void RemoveAllListeners() { m_listeners.clear(); }
    /// Number of listeners added and not removed.
    std::size_t ListenerCount() const { return m_listeners.size(); }

    /// Calls every listener in the order added. Listeners added or removed by a listener take effect
    /// from the next call.
    void Invoke(Args... args) const
    {
        const std::vector<Entry> snapshot = m_listeners;
        for (const Entry& e : snapshot)
            e.listener(args...);
    }

private:
    struct Entry
    {
        ListenerId id;
        Listener listener;
    };
    std::vector<Entry> m_listeners;
    ListenerId m_nextId = 1;
};

} // namespace engine::ui
