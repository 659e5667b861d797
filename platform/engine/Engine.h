#pragma once

#include "platform/engine/Application.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Component.h"
#include "platform/engine/Input.h"
#include "platform/engine/LiveList.h"
#include "platform/engine/RandomSource.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ServiceContext.h"
#include "platform/engine/StoredSettings.h"
#include "platform/engine/Template.h"
#include "platform/engine/TimerQueue.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine
{

/// How an engine instance is set up.
struct EngineOptions
{
    /// Frame clock; null means a simulated clock at 1/60 s per frame.
    std::unique_ptr<Clock> clock;
    /// File of the stored settings; empty means StoredSettings::DefaultFile().
    std::filesystem::path settingsFile;
    /// No window: links are only logged.
    bool headless = true;
    /// Seed of the engine's random source (the game's --seed).
    std::uint64_t seed = 1;
    /// Runs Validate() after every frame (tests and debug builds).
#ifdef NDEBUG
    bool validateEveryFrame = false;
#else
    bool validateEveryFrame = true;
#endif
};

/// The world and its frame loop: scenes and objects, the component lifecycle, routines, timers,
/// clocks, stored settings, input, application services and the services of ServiceContext.
/// Several engines may exist in one process, also on different threads; each owns all of its
/// state and is used only on the thread that made it. The one made last on a thread is current
/// there: only the static facades that game code calls without an engine at hand (listed in
/// docs/architecture.md) reach it through Engine::Current().
class Engine
{
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The engine made last on this thread that still exists; on a thread that made none, the
    /// one made last anywhere; else null. For static game-facing facades only.
    static Engine* Current();

    // --- Objects ---------------------------------------------------------------------------
    /// Creates an active, empty object in the active scene (or under `parent`). Inside a template
    /// factory the object stays dormant until the copy is put into the world.
    SceneObject* CreateObject(std::string name, SceneObject* parent = nullptr);
    /// Creates a copy of a template under `parent` (null: a root of the active scene). The copy's
    /// creation handlers run inside this call, parents before children.
    SceneObject* Instantiate(const Template& tmpl, SceneObject* parent = nullptr);
    /// Copy of a typed template; returns the root's component of type T.
    template <class T> T* Instantiate(const TemplateRef<T>& tmpl, SceneObject* parent = nullptr)
    {
        if (!tmpl)
            return nullptr;
        SceneObject* root = Instantiate(*tmpl.Get(), parent);
        return root ? root->GetComponent<T>() : nullptr;
    }
    /// Destroys the object and its subtree at the end of the frame, or `delay` game seconds later.
    void Destroy(SceneObject* object, float delay = 0.0f);
    /// Destroys one component at the end of the frame.
    void Destroy(Component* component);
    /// Destroys at once; for the rare caller that cannot wait for the end of the frame.
    void DestroyImmediate(SceneObject* object);
    /// Removes one component at once (disabled and destroyed handlers run inside this call).
    void DestroyImmediate(Component* component);
    /// Keeps the object's whole tree (from its root) alive across single-scene loads.
    void KeepAcrossLoads(SceneObject* object);

    /// First active object with this name, or null.
    SceneObject* FindObject(std::string_view name) const;
    /// First active object with this tag, or null.
    SceneObject* FindWithTag(std::string_view tag) const;
    std::vector<SceneObject*> FindAllWithTag(std::string_view tag) const;
    /// The root objects of every loaded scene and of the kept scene, active or not (ObjectSearch
    /// finds inactive objects from here).
    std::vector<SceneObject*> RootObjects() const;
    /// First component of type T on an active object, in creation order.
    template <class T> T* FindComponent() const
    {
        for (Component* c : m_dispatch)
            if (c && c->m_object->ActiveInHierarchy())
                if (auto* t = dynamic_cast<T*>(c))
                    return t;
        return nullptr;
    }
    /// Every component of type T on an active object, in creation order. Scans every component:
    /// for rare lookups; per-frame code reads Live<T>().
    template <class T> std::vector<T*> FindComponents() const
    {
        std::vector<T*> found;
        for (Component* c : m_dispatch)
            if (c && c->m_object->ActiveInHierarchy())
                if (auto* t = dynamic_cast<T*>(c))
                    found.push_back(t);
        return found;
    }

    /// The enabled components (on active objects) of kind T, in creation order; T declares
    /// `using LiveKind = T;`. Kept up to date at enable and disable, so reading it costs nothing
    /// per component in the scene.
    template <class T> LiveList<T> Live() const
    {
        const auto kind = static_cast<std::size_t>(ComponentClassOf::KindOf<T>());
        return LiveList<T>(kind < m_live.size() ? &m_live[kind] : nullptr);
    }

    // --- Services --------------------------------------------------------------------------
    /// This engine's services (physics, UI focus, frame capture, ...), made on first use.
    ServiceContext& Services() { return m_services; }
    const ServiceContext& Services() const { return m_services; }
    SceneManager& Scenes() { return m_scenes; }
    StoredSettings& Settings() { return m_settings; }
    Input& GetInput() { return m_input; }
    Application& App() { return m_app; }
    /// The engine's only source of random numbers, seeded from the options.
    RandomSource& Random() { return m_random; }
    const FrameTime& Time() const { return m_time; }
    /// Scales game time; 0 freezes it (routines on game time, timers and physics stand still).
    void SetTimeScale(float scale);
    float TimeScale() const { return m_time.timeScale; }
    std::int64_t WallMilliseconds() const { return m_clock->WallMilliseconds(); }

    /// Called once per fixed physics step after the components' physics-step handlers.
    void SetPhysicsSimulation(std::function<void(float)> simulate)
    {
        m_physicsSimulate = std::move(simulate);
    }
    /// Delivers a trigger enter or exit to the enabled components of `target`. Called by physics
    /// after its step.
    void DispatchTrigger(SceneObject& target, Collider& other, bool entered);
    /// Called once per frame in the rendering phase.
    void SetRenderer(std::function<void()> render) { m_render = std::move(render); }
    /// Called once per frame after rendering: the audio system brings its voices up to date and
    /// mixes the frame's sound.
    void SetAudioMixing(std::function<void()> mix) { m_mixAudio = std::move(mix); }

    // --- Frames ----------------------------------------------------------------------------
    /// Runs one frame in the fixed order: async completions, first activations, physics steps,
    /// per-frame handlers, routines and timers, after-frame handlers, rendering, end-of-frame
    /// routines, deferred destruction, a pending single-scene load.
    void Step();
    void StepFrames(int frames);
    /// Steps whole frames until at least `seconds` of real time passed.
    void StepSeconds(double seconds);
    /// Runs the quit handler of every live component (once).
    void RunQuitHandlers();
    /// The world is going away: the quit handlers ran (the application quits or the engine is
    /// destroyed), or a scene is being destroyed as a whole (a single-scene load). Handlers that
    /// run then must not create objects.
    bool TearingDown() const { return m_quitHandlersRan || m_scenesBeingDestroyed > 0; }

    /// Checks every cross-linked structure (pass and kind lists against their components, destroy
    /// marks, parent links, routine counts, ...) and logs an error for each broken link; returns
    /// the number found. A debug aid: tests run it after every frame.
    int Validate() const;
    /// Broken links found by the checks after each frame (EngineOptions::validateEveryFrame).
    int ValidationFailures() const { return m_validationFailures; }

private:
    friend class SceneObject;
    friend class Component;
    friend class SceneManager;
    friend void detail::BeginWait(Routine::promise_type&, WaitKind, double);

    struct RoutineEntry
    {
        RoutineId id;
        Ref<Component> owner;
        Routine::Handle handle;
        bool running = false; ///< inside its resume; it is destroyed once it suspends
        bool stopRequested = false;
        bool counted = false; ///< its wait is in the waiter counts
        // What the routine waits for, copied from its promise whenever it suspends.
        WaitKind wait = WaitKind::None;
        double until = 0.0;
        std::uint64_t waitFrame = 0;
    };
    struct DelayedDestroy
    {
        Ref<SceneObject> object;
        double due;
    };

    // Lifecycle
    void AttachComponent(SceneObject& object, std::unique_ptr<Component> component, ComponentClass cls);
    void ActivateTree(SceneObject& object);
    void DeactivateTree(SceneObject& object);
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);
    void SetRunnable(Component& c, bool runnable);
    void AddToKindList(Component& c);
    void RemoveFromKindList(Component& c);
    void MakeLive(SceneObject& object);
    void MarkTreeLive(SceneObject& object);
    void RequestDestroy(SceneObject& object);
    void RefreshDestroyMarks(SceneObject& object, bool underDestroyed);
    void DestroyNow(SceneObject& object);
    void DestroyComponentNow(Component& component);
    void RunDestroyHandlers(SceneObject& object);
    void ForgetComponent(Component& c);
    void ProcessDestroyQueue();
    void SetParent(SceneObject& object, SceneObject* parent, bool keepWorldPosition);
    std::unique_ptr<SceneObject> DetachObject(SceneObject& object);
    void DestroyScene(Scene& scene);
    void MoveRootToScene(SceneObject& root, Scene& scene);

    // Routines and timers
    RoutineId StartRoutine(Component& owner, Routine routine);
    void StopRoutine(Component& owner, RoutineId id);
    void StopAllRoutines(const Component& owner);
    void ResumeRoutine(std::size_t index);
    void EndRoutine(RoutineEntry& entry);
    void CountWait(RoutineEntry& entry, bool counted);
    void RunRoutines(bool endOfFrame);
    void RunTimers();
    void CompactRoutines();

    // Frame phases
    void RunFirstActivations();
    void RunPhysics();
    template <class Fn> void RunPass(FramePass pass, Fn&& fn);
    void CompactDispatch();

    // Declared first, so that it is destroyed last; ~Engine empties it once the scenes are gone.
    ServiceContext m_services;
    std::unique_ptr<Clock> m_clock;
    FrameTime m_time;
    Input m_input;
    Application m_app;
    StoredSettings m_settings;
    SceneManager m_scenes;
    RandomSource m_random;

    std::vector<Component*> m_dispatch; ///< every component in creation order; null once destroyed
    bool m_dispatchHasHoles = false;
    /// Per pass: a slot for each component whose class handles it, in creation order, holding the
    /// component while it is runnable and null otherwise (not started, disabled, destroyed). The
    /// pass loop reads only this array and touches only the components it calls.
    std::vector<Component*> m_passes[kFramePassCount];
    /// Per kind: the enabled components of that kind, sorted by creation serial.
    std::vector<std::vector<Component*>> m_live;
    std::uint64_t m_nextSerial = 1;
    std::vector<Ref<Component>> m_pendingFirstActive;
    std::vector<Ref<SceneObject>> m_destroyQueue;
    std::vector<Ref<Component>> m_componentDestroyQueue;
    std::vector<DelayedDestroy> m_delayedDestroys;
    std::vector<std::unique_ptr<SceneObject>> m_staging; ///< dormant template copies under construction
    int m_buildDepth = 0;

    std::vector<RoutineEntry> m_routines;
    RoutineId m_nextRoutineId = 1;
    int m_endOfFrameWaiters = 0;  ///< routines suspended until the end of the frame
    int m_frameWaiters = 0;       ///< routines that run again in the next routine pass
    bool m_routinesEnded = false; ///< some entry of m_routines ended since the last compaction
    /// No routine waiting on game (real) time is due before this; lets a pass where nothing is
    /// due skip the scan. Only ever too early, never too late.
    double m_earliestGameWait = kNoWait;
    double m_earliestRealWait = kNoWait;
    static constexpr double kNoWait = 1e300;
    int m_routineDepth = 0; ///< nested resumes under way; the list is compacted only at 0
    TimerQueue m_timers;

    double m_physicsAccumulator = 0.0;
    std::function<void(float)> m_physicsSimulate;
    std::function<void()> m_render;
    std::function<void()> m_mixAudio;
    bool m_quitHandlersRan = false;
    int m_scenesBeingDestroyed = 0;
    bool m_validateEveryFrame = false;
    int m_validationFailures = 0;
};

} // namespace engine
