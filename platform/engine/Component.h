#pragma once

#include "platform/engine/Handle.h"
#include "platform/engine/Routine.h"
#include "platform/engine/TypeId.h"

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>

namespace engine
{

class Collider;
class Engine;
class SceneNode;
class SceneObject;

/// The per-frame passes of the frame loop, in the order they run.
enum class FramePass : std::uint8_t
{
    Physics,    ///< each fixed physics step, before the simulation
    Frame,      ///< each frame
    AfterFrame, ///< each frame, after every per-frame handler and routine
};
/// Number of per-frame passes; sizes every per-pass array.
inline constexpr int kFramePassCount = 3;

/// Bit set of passes a component class joins (bit i: FramePass i).
using PassSet = std::uint8_t;

/// What the engine needs to know of a component's class, decided once when a component of that
/// class is added: the passes it joins and the kind list it is kept in.
struct ComponentClass
{
    PassSet passes = 0;
    /// Kind list (Engine::Live) the class belongs to, or -1.
    int liveKind = -1;
};

/// A behaviour attached to one scene object. Every handler is optional; the engine calls them at
/// the moments the frame order defines (see docs/architecture.md): creation, enabled, first
/// activation, per frame, after frame, physics step, trigger enter/exit, disabled, destroyed, quit.
///
/// A class joins a per-frame pass by overriding its handler (OnPhysicsStep, OnFrame,
/// OnAfterFrame): membership is read from the class when the component is added, so calling the
/// base handler from an override is harmless. A class that per-frame code looks up by kind
/// declares `using LiveKind = ThatClass;`; its enabled components are then listed in
/// Engine::Live<ThatClass>(), and so are those of its subclasses.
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
    virtual void OnFrame() {}
    virtual void OnAfterFrame() {}
    virtual void OnPhysicsStep() {}
    virtual void OnTriggerEntered(Collider& /*other*/) {}
    virtual void OnTriggerExited(Collider& /*other*/) {}
    virtual void OnDisabled() {}
    virtual void OnDestroyed() {}
    virtual void OnQuit() {}

private:
    friend class Engine;
    friend class SceneObject;
    friend struct ComponentClassOf;

    SceneObject* m_object = nullptr;
    bool m_runnable = false; ///< started and enabled: the per-frame passes call it
    bool m_enabled = true;
    bool m_created = false;      ///< creation handler ran
    bool m_enabledState = false; ///< enabled handler ran and no disabled handler since
    bool m_started = false;      ///< first-activation handler ran
    bool m_startQueued = false;
    bool m_destroyRequested = false;
    ComponentClass m_class;
    std::uint64_t m_serial = 0; ///< creation order; kind lists are sorted by it
    std::size_t m_dispatchIndex = 0;
    std::uint32_t m_routineCount = 0; ///< routines this component owns that have not ended
    std::size_t m_passIndex[kFramePassCount] = {};
};

/// Reads a component class's pass membership and kind from its declarations.
struct ComponentClassOf
{
    /// Kinds are numbered in their own family, so kind lists stay short.
    struct KindFamily;

    template <class T> static ComponentClass Get()
    {
        static_assert(std::is_base_of_v<Component, T>);
        ComponentClass result;
        static_assert(!std::is_final_v<T>,
                      "component classes are not final: their handlers are read through a subclass");
        result.passes = Probe<T>::kPasses;
        if constexpr (requires { typename T::LiveKind; })
        {
            static_assert(std::is_base_of_v<typename T::LiveKind, T>, "LiveKind names a base of the class");
            result.liveKind = static_cast<int>(TypeIds<KindFamily>::Of<typename T::LiveKind>());
        }
        return result;
    }
    /// The kind number of `Kind`, which declares `using LiveKind = Kind;`.
    template <class Kind> static int KindOf()
    {
        static_assert(std::is_same_v<typename Kind::LiveKind, Kind>,
                      "Live<T> needs T to declare LiveKind = T");
        return static_cast<int>(TypeIds<KindFamily>::Of<Kind>());
    }

private:
    // A handler's member pointer has the type of the class that last declared it, so the base's
    // type means the class did not override it. Reading it through a subclass of T reaches the
    // protected overrides.
    template <class T> struct Probe : T
    {
        template <class Handler> static constexpr PassSet Bit(FramePass pass)
        {
            return std::is_same_v<Handler, void (Component::*)()> ? 0 : PassSet(1u << int(pass));
        }
        static constexpr PassSet kPasses = Bit<decltype(&Probe::OnPhysicsStep)>(FramePass::Physics) |
                                           Bit<decltype(&Probe::OnFrame)>(FramePass::Frame) |
                                           Bit<decltype(&Probe::OnAfterFrame)>(FramePass::AfterFrame);
    };
};

} // namespace engine
