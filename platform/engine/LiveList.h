#pragma once

#include <cstddef>
#include <iterator>
#include <vector>

namespace engine
{

class Component;

/// The enabled components of one kind (Engine::Live<T>), in creation order. A view of the
/// engine's list: enabling or disabling a component of this kind changes it, so a loop that may do
/// that iterates a copy (ToVector()).
template <class T> class LiveList
{
public:
    using Items = std::vector<Component*>;

    class Iterator
    {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T*;
        using difference_type = std::ptrdiff_t;
        using pointer = T* const*;
        using reference = T*;

        Iterator() = default;
        explicit Iterator(Items::const_iterator at) : m_at(at) {}
        // Every entry was listed because its class derives from T.
        T* operator*() const { return static_cast<T*>(*m_at); }
        Iterator& operator++()
        {
            ++m_at;
            return *this;
        }
        Iterator operator++(int)
        {
            Iterator before = *this;
            ++m_at;
            return before;
        }
        bool operator==(const Iterator&) const = default;

    private:
        Items::const_iterator m_at;
    };

    explicit LiveList(const Items* items) : m_items(items) {}

    Iterator begin() const { return m_items ? Iterator(m_items->begin()) : Iterator(); }
    Iterator end() const { return m_items ? Iterator(m_items->end()) : Iterator(); }
    std::size_t size() const { return m_items ? m_items->size() : 0; }
    bool empty() const { return size() == 0; }
    /// The first enabled component of the kind, or null.
    T* First() const { return empty() ? nullptr : static_cast<T*>(m_items->front()); }
    /// A copy, for loops that may enable or disable components of this kind.
    std::vector<T*> ToVector() const { return std::vector<T*>(begin(), end()); }

private:
    const Items* m_items;
};

} // namespace engine
