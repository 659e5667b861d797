#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Veldra
{

/// A multicast event: handlers run in subscription order. A handler may subscribe or unsubscribe
/// (itself or others) while the event is raised: each raise works on the list as it was when it
/// began, so nobody is skipped or called twice.
template <class... Args> class LoadProgressEvent
{
public:
    using Handler = std::function<void(Args...)>;

    /// Adds a handler; the returned id removes it again.
    int Subscribe(Handler handler)
    {
        auto next = std::make_shared<List>(*m_handlers);
        next->emplace_back(++m_lastId, std::move(handler));
        m_handlers = std::move(next);
        return m_lastId;
    }
    void Unsubscribe(int id)
    {
        auto next = std::make_shared<List>(*m_handlers);
        std::erase_if(*next, [id](const auto& entry) { return entry.first == id; });
        m_handlers = std::move(next);
    }
    bool HasHandlers() const { return !m_handlers->empty(); }
    void Raise(Args... args) const
    {
        const std::shared_ptr<const List> snapshot = m_handlers;
        for (const auto& [id, handler] : *snapshot)
            handler(args...);
    }

private:
    using List = std::vector<std::pair<int, Handler>>;
    std::shared_ptr<const List> m_handlers = std::make_shared<List>();
    int m_lastId = 0;
};

} // namespace Veldra
