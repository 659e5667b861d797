#include "platform/engine/TimerQueue.h"

#include "platform/engine/Component.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine
{
namespace
{
/// Emptied buckets kept for reuse; more than this many distinct due times at once is rare.
constexpr std::size_t kMaxSpareBuckets = 1024;
} // namespace

void TimerQueue::Add(Component& owner, std::string name, double due, float period,
                     std::function<void()> action)
{
    std::uint32_t slot;
    if (m_freeSlots.empty())
    {
        slot = static_cast<std::uint32_t>(m_slots.size());
        m_slots.emplace_back();
    }
    else
    {
        slot = m_freeSlots.back();
        m_freeSlots.pop_back();
    }
    Timer& timer = m_slots[slot];
    timer.owner = Ref<Component>(&owner);
    timer.ownerKey = &owner;
    timer.name = std::move(name);
    timer.due = due;
    timer.period = period;
    timer.action = std::move(action);
    timer.serial = m_nextSerial++;
    timer.cancelled = false;
    ++m_pending;
    Enqueue(slot);
}

bool TimerQueue::Matches(const Timer& timer, const Component& owner, std::string_view name) const
{
    // The address first: cheap, and a dead owner's reused address is caught by the reference.
    return !timer.cancelled && timer.ownerKey == &owner && timer.name == name && timer.owner.Get() == &owner;
}

void TimerQueue::Cancel(const Component& owner, std::string_view name)
{
    for (Timer& timer : m_slots)
        if (Matches(timer, owner, name))
            MarkDone(timer);
    CompactIfMostlyCancelled();
}

bool TimerQueue::IsPending(const Component& owner, std::string_view name) const
{
    return std::any_of(m_slots.begin(), m_slots.end(),
                       [&](const Timer& timer) { return Matches(timer, owner, name); });
}

void TimerQueue::RunDue(double now, double epsilon)
{
    if (m_running || m_byDue.empty() || m_byDue.begin()->first > now + epsilon)
        return; // nothing due, or a pass is already firing further up the stack
    TakeDue(now + epsilon);
    m_running = true;
    for (const Due& entry : m_firing)
    {
        Timer& timer = m_slots[entry.slot];
        if (!timer.cancelled && !timer.owner)
            MarkDone(timer);
        if (timer.cancelled)
        {
            Release(entry.slot);
            continue;
        }
        const bool repeating = timer.period >= 0.0f;
        if (repeating)
            timer.due += timer.period;
        else
            MarkDone(timer);
        // Out of the slot while it runs, so that nothing the handler starts or cancels touches it.
        std::function<void()> action = std::move(timer.action);
        action();
        if (repeating && !timer.cancelled)
        {
            // Queued again only now: a pass fires each timer at most once.
            timer.action = std::move(action);
            Enqueue(entry.slot);
        }
        else
            Release(entry.slot);
    }
    m_running = false;
    m_firing.clear();
    CompactIfMostlyCancelled();
}

void TimerQueue::Enqueue(std::uint32_t slot)
{
    const Timer& timer = m_slots[slot];
    // A delay that is not a number is due at once, as it always was; as a key it would break the
    // map's order.
    const double due = std::isnan(timer.due) ? -std::numeric_limits<double>::infinity() : timer.due;
    if (m_lastBucket == m_byDue.end() || m_lastBucket->first != due)
    {
        m_lastBucket = m_byDue.find(due);
        if (m_lastBucket == m_byDue.end())
        {
            if (m_spareBuckets.empty())
                m_lastBucket = m_byDue.emplace(due, std::vector<Due>()).first;
            else
            {
                Buckets::node_type bucket = std::move(m_spareBuckets.back());
                m_spareBuckets.pop_back();
                bucket.key() = due;
                m_lastBucket = m_byDue.insert(std::move(bucket)).position;
            }
        }
    }
    m_lastBucket->second.push_back({timer.serial, slot});
    ++m_queued;
}

void TimerQueue::TakeDue(double until)
{
    m_firing.clear();
    while (!m_byDue.empty() && m_byDue.begin()->first <= until)
    {
        Buckets::node_type bucket = m_byDue.extract(m_byDue.begin());
        std::vector<Due>& due = bucket.mapped();
        if (m_firing.empty())
            m_firing.swap(due);
        else
            m_firing.insert(m_firing.end(), due.begin(), due.end());
        due.clear();
        if (m_spareBuckets.size() < kMaxSpareBuckets)
            m_spareBuckets.push_back(std::move(bucket));
    }
    m_lastBucket = m_byDue.end();
    m_queued -= m_firing.size();
    // A bucket is in start order unless a timer re-armed into it after a newer one was started.
    const auto bySerial = [](const Due& a, const Due& b) { return a.serial < b.serial; };
    if (!std::is_sorted(m_firing.begin(), m_firing.end(), bySerial))
        std::sort(m_firing.begin(), m_firing.end(), bySerial);
}

void TimerQueue::Release(std::uint32_t slot)
{
    Timer& timer = m_slots[slot];
    timer.owner = {};
    timer.ownerKey = nullptr;
    timer.action = nullptr;
    timer.cancelled = true;
    m_freeSlots.push_back(slot);
}

void TimerQueue::MarkDone(Timer& timer)
{
    timer.cancelled = true;
    --m_pending;
}

void TimerQueue::CompactIfMostlyCancelled()
{
    if (m_running || m_queued < 64 || m_queued < 2 * m_pending)
        return;
    for (auto it = m_byDue.begin(); it != m_byDue.end();)
    {
        std::erase_if(it->second,
                      [this](const Due& entry)
                      {
                          if (!m_slots[entry.slot].cancelled)
                              return false;
                          Release(entry.slot);
                          --m_queued;
                          return true;
                      });
        it = it->second.empty() ? m_byDue.erase(it) : std::next(it);
    }
    m_lastBucket = m_byDue.end();
}

} // namespace engine
