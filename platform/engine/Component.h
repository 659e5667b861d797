#pragma once

#include "platform/engine/Handle.h"
#include "platform/engine/Routine.h"

#include <cstdint>
#include <functional>
#include <string>

namespace engine
{

class Collider;
class Engine;
class SceneNode;
class SceneObject;

/// A behaviour attached to one scene object. Every handler is optional; the engine calls them at
/// the moments the frame order defines (see DESIGN.md): creation, enabled, first activation, per
/// frame, after frame, physics step, trigger enter/exit, disabled, destroyed, quit.
class Component : public Trackable
{
public:
    Component() = default;
    ~Component() override;

    /// The object this component belongs to.
    SceneObject& Object() const { return *m_object; }
    SceneNode& Node() const;
    Engine& GetEngine() const;

    /// The component's own enabled flag; a change runs the enabled/disabled handler when the
    /// object is active.
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    /// Enabled, and the object is active in the hierarchy.
    bool IsActiveAndEnabled() const { return m_enabledState; }

    /// Starts a routine owned by this component: it runs at once until its first wait. It stops
    /// when it returns, on StopRoutine, or when this object is deactivated or destroyed. Starting
    /// on an inactive object logs a warning and does nothing (returns 0).
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

    /// Calls `action` once after `delay` seconds of game time. Timers are named per component.
    void StartTimer(const std::string& name, float delay, std::function<void()> action);
    /// Calls `action` after `delay` seconds of game time, then every `period` seconds.
    void StartRepeatingTimer(const std::string& name, float delay, float period,
                             std::function<void()> action);
    /// Cancels every pending timer of this component with this name.
    void CancelTimer(const std::string& name);
    bool IsTimerPending(const std::string& name) const;

protected:
    virtual void OnCreated() {}
    virtual void OnEnabled() {}
    virtual void OnFirstActive() {}
    // The per-frame handlers' default bodies tell the engine the class does not use them, so it
    // stops calling them; an override must therefore never call the base version.
    virtual void OnFrame();
    virtual void OnAfterFrame();
    virtual void OnPhysicsStep();
    virtual void OnTriggerEntered(Collider& /*other*/) {}
    virtual void OnTriggerExited(Collider& /*other*/) {}
    virtual void OnDisabled() {}
    virtual void OnDestroyed() {}
    virtual void OnQuit() {}

private:
    friend class Engine;
    friend class SceneObject;

    SceneObject* m_object = nullptr;
    // Read for every component in every pass: kept next to the virtual table pointer so the
    // check and the call share a cache line.
    bool m_runnable = false; ///< started and enabled: the per-frame passes call it
    bool m_enabled = true;
    bool m_created = false;      ///< creation handler ran
    bool m_enabledState = false; ///< enabled handler ran and no disabled handler since
    bool m_started = false;      ///< first-activation handler ran
    bool m_startQueued = false;
    bool m_destroyRequested = false;
    std::size_t m_dispatchIndex = 0;
    std::uint32_t m_routineCount = 0; ///< routines this component owns that have not ended
    std::size_t m_passIndex[3] = {0, 0, 0};
    /// Takes this component out of a per-frame pass whose handler its class does not override.
    void LeavePass(int pass);
};

} // namespace engine
