/*
 * Forwards a component's requests to the engine that owns its object: enabling, routines and named
 * timers. Since the engine is reached through m_object, these calls need a component that has
 * already been attached.
 */
#include "platform/engine/Component.h"

#include "platform/engine/Engine.h"

namespace engine
{

Component::~Component() = default;

SceneNode& Component::Node() const
{
    return m_object->Node();
}

Engine& Component::GetEngine() const
{
    return m_object->GetEngine();
}

// The flag is stored even when no handler runs. Before creation, ActivateTree reads it later and
// enables the component then; after a destroy request it changes nothing more.
void Component::SetEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    if (!m_created || m_destroyRequested)
        return;
    if (enabled && m_object->ActiveInHierarchy())
        GetEngine().EnableComponent(*this);
    else if (!enabled)
        GetEngine().DisableComponent(*this);
}

RoutineId Component::StartRoutine(Routine routine)
{
    return GetEngine().StartRoutine(*this, std::move(routine));
}

void Component::StopRoutine(RoutineId id)
{
    GetEngine().StopRoutine(*this, id);
}

void Component::StopAllRoutines()
{
    GetEngine().StopAllRoutines(*this);
}

void Component::StartTimer(const std::string& name, float delay, std::function<void()> action)
{
    Engine& e = GetEngine();
    // Due times are in game time, so a time scale of 0 holds the timer back. The period of -1 sets
    // this one-shot apart from repeating timers, whose period is at least one fixed step.
    e.m_timers.Add(*this, name, e.Time().gameTime + delay, -1.0f, std::move(action));
}

void Component::StartRepeatingTimer(const std::string& name, float delay, float period,
                                    std::function<void()> action)
{
    Engine& e = GetEngine();
    // A zero period would fire every frame forever within one pass; the smallest period is a frame.
    const float safePeriod = std::max(period, e.Time().fixedStep);
    e.m_timers.Add(*this, name, e.Time().gameTime + delay, safePeriod, std::move(action));
}

void Component::CancelTimer(const std::string& name)
{
    GetEngine().m_timers.Cancel(*this, name);
}

bool Component::IsTimerPending(const std::string& name) const
{
    return GetEngine().m_timers.IsPending(*this, name);
}

} // namespace engine
