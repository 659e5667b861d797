#pragma once

#include "platform/engine/Handle.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{
class Component;

/// The engine's named timers, kept in order of due time so that a frame touches only the timers
/// that fire: thousands of timers waiting on their periods cost nothing until they are due.
///
/// The timers due in one pass fire in the order they were started, whatever their due times. A
/// pass fires each timer at most once; timers started during a pass wait for the next one. A timer
/// cancelled by an earlier handler of the same pass does not fire. A timer whose owner is gone is
/// dropped when it comes due.
class TimerQueue
{
public:
    /// `period` < 0: a one-shot timer.
    void Add(Component& owner, std::string name, double due, float period, std::function<void()> action);
    /// Cancels every pending timer of `owner` with this name.
    void Cancel(const Component& owner, std::string_view name);
    bool IsPending(const Component& owner, std::string_view name) const;
    /// Fires every timer due at `now` (within `epsilon`); repeating ones move on by their period.
    void RunDue(double now, double epsilon);
    /// Timers neither fired (one-shots) nor cancelled.
    std::size_t PendingCount() const { return m_pending; }

private:
    struct Timer
    {
        Ref<Component> owner;
        const Component* ownerKey = nullptr; ///< identity for Cancel and IsPending, never dereferenced
        std::string name;
        double due = 0.0;
        float period = -1.0f;
        std::function<void()> action;
        std::uint64_t serial = 0; ///< start order: the firing order within a pass
        bool cancelled = false;
    };
    /// A queued timer: every started timer has exactly one until it is released.
    struct Due
    {
        std::uint64_t serial;
        std::uint32_t slot;
    };
    /// Timers due at the same time, kept together: timers started together fire together, period
    /// after period, and their bucket moves on as a whole, already in start order.
    using Buckets = std::map<double, std::vector<Due>>;

    bool Matches(const Timer& timer, const Component& owner, std::string_view name) const;
    void Enqueue(std::uint32_t slot);
    /// Moves every timer due by `until` to `m_firing`, in start order.
    void TakeDue(double until);
    void Release(std::uint32_t slot);
    void MarkDone(Timer& timer);
    /// Drops the queued entries of cancelled timers once they outnumber the pending ones.
    void CompactIfMostlyCancelled();

    std::deque<Timer> m_slots; ///< stable addresses: handlers may start timers while one runs
    std::vector<std::uint32_t> m_freeSlots;
    Buckets m_byDue;
    Buckets::iterator m_lastBucket = m_byDue.end(); ///< where the last timer went: the next often follows
    std::vector<Buckets::node_type> m_spareBuckets; ///< emptied buckets, reused without allocating
    std::vector<Due> m_firing;                      ///< the current pass's due timers, reused between frames
    std::size_t m_queued = 0;                       ///< entries in m_byDue, cancelled ones included
    std::uint64_t m_nextSerial = 1;
    std::size_t m_pending = 0;
    bool m_running = false;
};

} // namespace engine
