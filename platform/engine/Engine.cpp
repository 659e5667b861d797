/*
 * Takes scene objects and their components from creation to destruction and advances them frame by
 * frame. Step drives a frame: it moves time on, runs first activations, physics, the per-frame
 * passes, timers and routines, then carries out queued destruction and a pending scene load. A
 * component holds a slot in m_dispatch and in each pass it joins; disabling or destroying it turns
 * pass slots null instead of shifting them, so loops already running keep their indices. Objects
 * built inside a template's builder wait dormant in m_staging until Instantiate places them and
 * MakeLive starts their handlers. Handlers can destroy what is being walked, so walks hold Refs
 * and test them after calls.
 */
#include "platform/engine/Engine.h"

#include "platform/engine/Log.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <thread>

namespace engine
{
namespace
{
// Engines in order of creation, each with the thread that made it. Engines on other threads
// come and go at any time: every access holds the lock.
struct MadeEngine
{
    Engine* engine;
    std::thread::id thread;
};
struct EngineList
{
    std::mutex mutex;
    std::vector<MadeEngine> engines;
};
// A function-local static is built on first use, so the list exists even for an engine constructed
// during static initialisation.
EngineList& LiveEngines()
{
    static EngineList list;
    return list;
}

// Game time is summed from float frame steps; a wait that is due within this margin is due now,
// so that a 1 s wait at 60 frames per second ends on the 60th frame rather than the 61st.
constexpr double kTimeEpsilon = 1e-6;
// Limits the catch-up after a slow frame. With a 1/60 s step, a frame capped at 1/3 s of game time
// owes 20 steps; 8 run and RunPhysics drops the rest.
constexpr int kMaxPhysicsStepsPerFrame = 8;
// How far ahead a pass loop prefetches the components it will call.
constexpr std::size_t kPrefetchAhead = 16;
} // namespace

// Searches from the newest engine backwards, so with nested engines on one thread the innermost is
// found, and the outer one again once the inner is gone. Returns null when no engine exists.
Engine* Engine::Current()
{
    EngineList& list = LiveEngines();
    std::lock_guard lock(list.mutex);
    const std::thread::id here = std::this_thread::get_id();
    for (auto it = list.engines.rbegin(); it != list.engines.rend(); ++it)
        if (it->thread == here)
            return it->engine;
    // A thread that made no engine (a loader or writer thread) sees the one made last.
    return list.engines.empty() ? nullptr : list.engines.back().engine;
}

Engine::Engine(EngineOptions options)
    : m_services(*this),
      m_clock(options.clock ? std::move(options.clock) : std::make_unique<SimulatedClock>()),
      m_app(options.headless),
      m_settings(options.settingsFile.empty() ? StoredSettings::DefaultFile() : options.settingsFile),
      m_scenes(*this), m_random(options.seed)
{
    m_validateEveryFrame = options.validateEveryFrame;
    // With a simulated clock the physics step equals the frame step, so at time scale 1 a frame
    // runs one physics step. A clock of another kind leaves the default fixed step in place.
    if (auto* simulated = dynamic_cast<SimulatedClock*>(m_clock.get()))
    {
        m_time.fixedStep = static_cast<float>(simulated->Step());
        m_scenes.m_deterministicLoads = true;
    }
    EngineList& list = LiveEngines();
    std::lock_guard lock(list.mutex);
    list.engines.push_back({this, std::this_thread::get_id()});
}

// The order matters: quit handlers run while all objects still exist, then the scenes go, then the
// kept scene, then dormant objects. The engine leaves the live list last, so Current still finds
// it from handlers and destructors that run during the teardown.
Engine::~Engine()
{
    RunQuitHandlers();
    for (auto& scene : m_scenes.m_scenes)
        DestroyScene(*scene);
    DestroyScene(*m_scenes.m_kept);
    // DestroyNow detaches the object from m_staging, which is what ends this loop. Dormant objects
    // get no handlers.
    while (!m_staging.empty())
        DestroyNow(*m_staging.back());
    // StartRoutine released these coroutine frames from their Routine objects, so the engine has
    // to free whichever are left.
    for (auto& entry : m_routines)
        if (entry.handle)
            entry.handle.destroy();
    m_routines.clear();
    // Components reach their services until they are gone; the services go right after them.
    m_services.Clear();
    EngineList& list = LiveEngines();
    std::lock_guard lock(list.mutex);
    std::erase_if(list.engines, [this](const MadeEngine& made) { return made.engine == this; });
}

// --- Objects ---------------------------------------------------------------------------------

SceneObject* Engine::CreateObject(std::string name, SceneObject* parent)
{
    auto owned = std::make_unique<SceneObject>(*this, std::move(name));
    SceneObject* object = owned.get();
    // Inside a template's builder the object stays dormant: it is staged, and SetParent then moves
    // it from there under its parent. No handler runs until the outermost Instantiate is done.
    if (m_buildDepth > 0)
    {
        m_staging.push_back(std::move(owned));
        if (parent)
            SetParent(*object, parent, false);
        return object;
    }
    if (parent)
    {
        object->m_parent = parent;
        parent->m_children.push_back(std::move(owned));
    }
    else
    {
        Scene* scene = m_scenes.m_active;
        object->m_scene = scene;
        scene->m_roots.push_back(std::move(owned));
    }
    // A child of a dormant parent stays dormant too; it goes live together with that parent
    // through MarkTreeLive.
    if (!parent || parent->m_live)
        MakeLive(*object);
    return object;
}

// Builds a copy in two phases. While m_buildDepth is above 0, whatever the builder creates is
// dormant; afterwards the objects are placed in the hierarchy and made live. Returns null when the
// builder is missing or gives no root, and also when the root was destroyed by one of its own
// handlers on going live.
SceneObject* Engine::Instantiate(const Template& tmpl, SceneObject* parent)
{
    // Objects staged before this point belong to an outer build or are otherwise unrelated; the
    // index keeps them out of the strays collected below.
    const std::size_t stagedBefore = m_staging.size();
    ++m_buildDepth;
    SceneObject* root = tmpl.m_builder ? tmpl.m_builder(*this) : nullptr;
    --m_buildDepth;
    if (!root)
    {
        Log::Error("Template " + tmpl.Name() + " built no object");
        return nullptr;
    }
    if (m_buildDepth > 0)
    {
        // A template copied inside another template's factory joins the outer copy, still dormant.
        if (parent)
            SetParent(*root, parent, false);
        return root;
    }

    Ref<SceneObject> rootRef(root);
    auto place = [&](SceneObject& object, SceneObject* under)
    {
        auto owned = DetachObject(object);
        if (under)
        {
            object.m_parent = under;
            under->m_children.push_back(std::move(owned));
        }
        else
        {
            object.m_parent = nullptr;
            object.m_scene = m_scenes.m_active;
            m_scenes.m_active->m_roots.push_back(std::move(owned));
        }
    };
    // The root leaves m_staging first, so the scan below does not take it for a stray.
    place(*root, parent);
    // Objects the factory created beside its root become roots of the active scene.
    std::vector<SceneObject*> strays;
    // The pointers are copied out before placing, because place removes each object from m_staging
    // and would shift the indices of this loop.
    for (std::size_t i = stagedBefore; i < m_staging.size(); ++i)
        strays.push_back(m_staging[i].get());
    for (SceneObject* stray : strays)
        place(*stray, nullptr);

    // Handlers start only after the root and the strays have all been placed, so a creation
    // handler already sees the final parents.
    if (!parent || parent->m_live)
    {
        MakeLive(*root);
        for (SceneObject* stray : strays)
            MakeLive(*stray);
    }
    return rootRef.Get();
}

// A delay of 0 or less queues the object for the end of this frame. A longer one is counted in
// game time, so it stands still while the time scale is 0; the Ref lets the entry lapse if the
// object goes earlier.
void Engine::Destroy(SceneObject* object, float delay)
{
    if (!object)
        return;
    if (delay > 0.0f)
    {
        m_delayedDestroys.push_back({Ref<SceneObject>(object), m_time.gameTime + delay});
        return;
    }
    RequestDestroy(*object);
}

// The flag keeps a component from being queued twice and shuts out trigger and enable calls from
// now on. Its pass slots stay filled, so per-frame handlers can still run until
// ProcessDestroyQueue at the end of the frame.
void Engine::Destroy(Component* component)
{
    if (!component || component->m_destroyRequested)
        return;
    component->m_destroyRequested = true;
    m_componentDestroyQueue.emplace_back(component);
}

// Destroys within the call instead of at the frame's end, so pointers to the object and its
// children dangle on return.
void Engine::DestroyImmediate(SceneObject* object)
{
    if (object)
        DestroyNow(*object);
}

void Engine::DestroyImmediate(Component* component)
{
    if (component)
        DestroyComponentNow(*component);
}

// Works on the root, so asking for a child keeps its whole tree. A dormant root has no scene to
// leave yet; the request is noted and MakeLive carries it out.
void Engine::KeepAcrossLoads(SceneObject* object)
{
    if (!object)
        return;
    SceneObject& root = object->Root();
    if (!root.m_live)
    {
        root.m_keepRequested = true;
        return;
    }
    if (root.m_scene != m_scenes.m_kept.get())
        MoveRootToScene(root, *m_scenes.m_kept);
}

namespace
{
// Depth first, parent before children. An inactive object ends the search of its branch, which is
// why lookups by name or tag miss inactive objects and whatever lies under them.
template <class Pred> SceneObject* FindFirst(SceneObject& object, const Pred& pred)
{
    if (!object.ActiveInHierarchy())
        return nullptr;
    if (pred(object))
        return &object;
    for (const auto& child : object.Children())
        if (SceneObject* found = FindFirst(*child, pred))
            return found;
    return nullptr;
}

template <class Pred> void FindAll(SceneObject& object, const Pred& pred, std::vector<SceneObject*>& out)
{
    if (!object.ActiveInHierarchy())
        return;
    if (pred(object))
        out.push_back(&object);
    for (const auto& child : object.Children())
        FindAll(*child, pred, out);
}
} // namespace

SceneObject* Engine::FindObject(std::string_view name) const
{
    auto pred = [&](const SceneObject& o) { return o.Name() == name; };
    for (const Scene* scene : m_scenes.AllScenes())
        for (const auto& root : scene->m_roots)
            if (SceneObject* found = FindFirst(*root, pred))
                return found;
    return nullptr;
}

// Unlike the searches by name and tag, this includes inactive roots.
std::vector<SceneObject*> Engine::RootObjects() const
{
    std::vector<SceneObject*> roots;
    for (const Scene* scene : m_scenes.AllScenes())
        for (const auto& root : scene->m_roots)
            roots.push_back(root.get());
    return roots;
}

SceneObject* Engine::FindWithTag(std::string_view tag) const
{
    auto pred = [&](const SceneObject& o) { return o.Tag() == tag; };
    for (const Scene* scene : m_scenes.AllScenes())
        for (const auto& root : scene->m_roots)
            if (SceneObject* found = FindFirst(*root, pred))
                return found;
    return nullptr;
}

std::vector<SceneObject*> Engine::FindAllWithTag(std::string_view tag) const
{
    std::vector<SceneObject*> found;
    auto pred = [&](const SceneObject& o) { return o.Tag() == tag; };
    for (const Scene* scene : m_scenes.AllScenes())
        for (const auto& root : scene->m_roots)
            FindAll(*root, pred, found);
    return found;
}

// A refused value leaves the old scale in place. The finite test also catches NaN, which would
// pass the comparison with 0 and then spoil game time for good. At 0, game time stands still while
// real-time waits go on.
void Engine::SetTimeScale(float scale)
{
    if (scale < 0.0f || !std::isfinite(scale))
    {
        Log::Warning("Time scale must be a finite number of at least 0");
        return;
    }
    m_time.timeScale = scale;
}

void Engine::DispatchTrigger(SceneObject& target, Collider& other, bool entered)
{
    // A handler may destroy the target or add components to it, so the guard is tested and the
    // size read again on each turn.
    Ref<SceneObject> guard(&target);
    for (std::size_t i = 0; i < target.m_components.size() && guard; ++i)
    {
        Component* c = target.m_components[i].get();
        if (!c->m_enabledState || c->m_destroyRequested)
            continue;
        if (entered)
            c->OnTriggerEntered(other);
        else
            c->OnTriggerExited(other);
    }
}

// --- Lifecycle -------------------------------------------------------------------------------

void Engine::AttachComponent(SceneObject& object, std::unique_ptr<Component> component, ComponentClass cls)
{
    // Registers the component in the dispatch list and reserves a null slot in each pass it joins.
    // Slots are appended in creation order, which fixes the call order whatever the order of
    // enabling. SetRunnable fills them once the first activation has come.
    Component& c = *component;
    c.m_object = &object;
    c.m_class = cls;
    c.m_serial = m_nextSerial++;
    c.m_dispatchIndex = m_dispatch.size();
    m_dispatch.push_back(&c);
    for (int pass = 0; pass < kFramePassCount; ++pass)
    {
        if ((cls.passes & (1u << pass)) == 0)
            continue;
        c.m_passIndex[pass] = m_passes[pass].size();
        m_passes[pass].push_back(nullptr);
    }
    object.m_components.push_back(std::move(component));
    // On a dormant or inactive object creation is put off; ActivateTree runs OnCreated when the
    // object first becomes active.
    if (!object.m_live || !object.m_activeInHierarchy || object.m_destroyRequested)
        return;
    // OnCreated may destroy the component, disable it or deactivate its object, so all three are
    // tested before enabling.
    Ref<Component> guard(&c);
    c.m_created = true;
    c.OnCreated();
    if (guard && c.m_enabled && object.m_activeInHierarchy)
        EnableComponent(c);
}

// The tree is marked live first, since KeepAcrossLoads on a dormant root would merely note the
// request again. The move to the kept scene comes before activation, so creation handlers already
// run in the final scene.
void Engine::MakeLive(SceneObject& object)
{
    MarkTreeLive(object);
    if (!object.m_parent && object.m_keepRequested)
    {
        object.m_keepRequested = false;
        KeepAcrossLoads(&object);
    }
    if (object.m_activeSelf && (!object.m_parent || object.m_parent->m_activeInHierarchy))
        ActivateTree(object);
}

void Engine::MarkTreeLive(SceneObject& object)
{
    object.m_live = true;
    for (const auto& child : object.m_children)
        MarkTreeLive(*child);
}

// Runs an object's own components before its children, and for each new component creation
// directly followed by enabling. The conditions are tested again after each handler, because a
// handler may destroy or deactivate the object that is being walked.
void Engine::ActivateTree(SceneObject& object)
{
    Ref<SceneObject> guard(&object);
    object.m_activeInHierarchy = true;
    // Index loops: handlers may add components or children, which then run in this same walk.
    for (std::size_t i = 0; i < object.m_components.size(); ++i)
    {
        if (!guard || object.m_destroyRequested || !object.m_activeInHierarchy)
            return;
        Component& c = *object.m_components[i];
        if (c.m_destroyRequested)
            continue;
        if (!c.m_created)
        {
            // Set before the call, so if the handler causes another walk over this object the
            // component is not created twice.
            c.m_created = true;
            Ref<Component> alive(&c);
            c.OnCreated();
            if (!guard || object.m_destroyRequested)
                return;
            if (!alive)
                continue;
        }
        // OnCreated may have disabled the component, or a nested activation may have enabled it
        // already; in both cases nothing is left to do here.
        if (c.m_enabled && !c.m_enabledState && object.m_activeInHierarchy)
            EnableComponent(c);
    }
    for (std::size_t i = 0; i < object.m_children.size(); ++i)
    {
        if (!guard || object.m_destroyRequested || !object.m_activeInHierarchy)
            return;
        SceneObject& child = *object.m_children[i];
        // A child that a handler has activated in the meantime is already marked active and is
        // skipped.
        if (child.m_activeSelf && !child.m_activeInHierarchy && child.m_live)
            ActivateTree(child);
    }
}

// Components are disabled before the children are visited. The active flag falls first, so an
// OnDisabled handler that tries to start a routine is turned away by StartRoutine instead of
// leaving one running on an inactive object.
void Engine::DeactivateTree(SceneObject& object)
{
    if (!object.m_activeInHierarchy)
        return;
    Ref<SceneObject> guard(&object);
    object.m_activeInHierarchy = false;
    for (std::size_t i = 0; i < object.m_components.size() && guard; ++i)
    {
        Component& c = *object.m_components[i];
        StopAllRoutines(c);
        DisableComponent(c);
    }
    for (std::size_t i = 0; guard && i < object.m_children.size(); ++i)
        DeactivateTree(*object.m_children[i]);
}

// Before its first activation a component is queued and not yet runnable, so OnFirstActive comes
// before its first pass. One that has started is back in its passes at once. OnEnabled is called
// last because it may destroy the component, after which c must not be touched.
void Engine::EnableComponent(Component& c)
{
    c.m_enabledState = true;
    SetRunnable(c, c.m_started);
    AddToKindList(c);
    if (!c.m_started && !c.m_startQueued)
    {
        c.m_startQueued = true;
        m_pendingFirstActive.emplace_back(&c);
    }
    c.OnEnabled();
}

// Does nothing for a component that is not enabled, so callers need no test of their own. Routines
// are not stopped here: disabling just the component lets them run on, while DeactivateTree stops
// them first.
void Engine::DisableComponent(Component& c)
{
    if (!c.m_enabledState)
        return;
    c.m_enabledState = false;
    SetRunnable(c, false);
    RemoveFromKindList(c);
    c.OnDisabled();
}

// Writes to the reserved slot without moving others, so this may be called from inside a running
// pass. A component disabled before its turn is then skipped in that same pass.
void Engine::SetRunnable(Component& c, bool runnable)
{
    c.m_runnable = runnable;
    for (int pass = 0; pass < kFramePassCount; ++pass)
        if (c.m_class.passes & (1u << pass))
            m_passes[pass][c.m_passIndex[pass]] = runnable ? &c : nullptr;
}

void Engine::AddToKindList(Component& c)
{
    if (c.m_class.liveKind < 0)
        return;
    const auto kind = static_cast<std::size_t>(c.m_class.liveKind);
    if (kind >= m_live.size())
        m_live.resize(kind + 1);
    // Kept in creation order even after re-enabling: with serials 3, 7 and 9 listed, enabling 5
    // puts it between 3 and 7.
    std::vector<Component*>& list = m_live[kind];
    // Mostly appends: the newest component has the highest serial.
    auto bySerial = [](const Component* a, std::uint64_t serial) { return a->m_serial < serial; };
    list.insert(std::lower_bound(list.begin(), list.end(), c.m_serial, bySerial), &c);
}

void Engine::RemoveFromKindList(Component& c)
{
    if (c.m_class.liveKind < 0)
        return;
    // The kind's list exists by now, because DisableComponent gets this far only after
    // EnableComponent has added the component.
    std::vector<Component*>& list = m_live[static_cast<std::size_t>(c.m_class.liveKind)];
    auto bySerial = [](const Component* a, std::uint64_t serial) { return a->m_serial < serial; };
    const auto it = std::lower_bound(list.begin(), list.end(), c.m_serial, bySerial);
    if (it != list.end() && *it == &c)
        list.erase(it);
}

// m_destroyQueued is the object's own request, while m_destroyRequested may also come from an
// ancestor. An object under a doomed parent is therefore still queued by its own request, and
// stays doomed if it is moved away.
void Engine::RequestDestroy(SceneObject& object)
{
    if (object.m_destroyQueued)
        return;
    object.m_destroyQueued = true;
    if (!object.m_destroyRequested)
        RefreshDestroyMarks(object, false);
    m_destroyQueue.emplace_back(&object);
}

void Engine::RefreshDestroyMarks(SceneObject& object, bool underDestroyed)
{
    // An object awaits destruction when it was queued itself or lies under one that was; moving
    // it to another parent keeps only its own request.
    object.m_destroyRequested = object.m_destroyQueued || underDestroyed;
    for (const auto& child : object.m_children)
        RefreshDestroyMarks(*child, object.m_destroyRequested);
}

// Goes from parent to children. Components whose creation handler has not run are passed over, so
// OnDestroyed is paired with an earlier OnCreated.
void Engine::RunDestroyHandlers(SceneObject& object)
{
    Ref<SceneObject> guard(&object);
    for (std::size_t i = 0; i < object.m_components.size() && guard; ++i)
    {
        Component& c = *object.m_components[i];
        if (c.m_created)
        {
            c.m_created = false; // each component hears of its destruction once
            c.OnDestroyed();
        }
    }
    for (std::size_t i = 0; guard && i < object.m_children.size(); ++i)
        RunDestroyHandlers(*object.m_children[i]);
}

// Disables the tree, runs the destruction handlers, drops the engine's pointers and then frees the
// memory. Either round of handlers may destroy this same object directly, so the guard is checked
// after each. A dormant object skips both rounds.
void Engine::DestroyNow(SceneObject& object)
{
    Ref<SceneObject> guard(&object);
    object.m_destroyRequested = true;
    object.m_destroyQueued = true;
    if (object.m_live)
    {
        DeactivateTree(object);
        if (!guard)
            return;
        RunDestroyHandlers(object);
        if (!guard)
            return;
    }
    // Ownership leaves the parent, scene or staging list here, and the reset at the end frees the
    // object with all its children.
    std::unique_ptr<SceneObject> owned = DetachObject(object);
    std::function<void(SceneObject&)> forget = [&](SceneObject& o)
    {
        for (const auto& c : o.m_components)
            ForgetComponent(*c);
        for (const auto& child : o.m_children)
            forget(*child);
    };
    // Must come before the reset: m_dispatch and the passes hold raw pointers that would dangle
    // once the tree is freed.
    forget(object);
    owned.reset();
}

// Leaves null holes for CompactDispatch to close, because a pass may be running over these lists.
// Kind lists are not touched here; DisableComponent has already removed the component from its
// own.
void Engine::ForgetComponent(Component& c)
{
    StopAllRoutines(c);
    if (c.m_dispatchIndex < m_dispatch.size() && m_dispatch[c.m_dispatchIndex] == &c)
        m_dispatch[c.m_dispatchIndex] = nullptr;
    c.m_runnable = false;
    for (int pass = 0; pass < kFramePassCount; ++pass)
        if (c.m_passIndex[pass] < m_passes[pass].size() && m_passes[pass][c.m_passIndex[pass]] == &c)
            m_passes[pass][c.m_passIndex[pass]] = nullptr;
    m_dispatchHasHoles = true;
}

// Follows the same order as for a whole object: disabled, destroyed, forgotten, freed. The erase
// deletes the component, so c is invalid after it.
void Engine::DestroyComponentNow(Component& c)
{
    DisableComponent(c);
    if (c.m_created)
    {
        c.m_created = false;
        c.OnDestroyed();
    }
    ForgetComponent(c);
    auto& list = c.m_object->m_components;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
    if (it != list.end())
        list.erase(it);
}

// Components go before objects. A Ref that is empty by now belongs to something already destroyed
// and is skipped. A component requested by a handler in the object loop waits for the next frame,
// as the component loop is over.
void Engine::ProcessDestroyQueue()
{
    // Handlers that run here may request more destruction; the loops pick that up too.
    for (std::size_t i = 0; i < m_componentDestroyQueue.size(); ++i)
    {
        if (Component* c = m_componentDestroyQueue[i].Get())
            DestroyComponentNow(*c);
    }
    m_componentDestroyQueue.clear();
    for (std::size_t i = 0; i < m_destroyQueue.size(); ++i)
        if (SceneObject* object = m_destroyQueue[i].Get())
            DestroyNow(*object);
    m_destroyQueue.clear();

    CompactDispatch();
}

void Engine::CompactDispatch()
{
    if (!m_dispatchHasHoles)
        return;
    // Example: dispatch entries A, null, C become A, C, and C's index goes from 2 to 1. The stored
    // indices must follow, since SetRunnable and ForgetComponent write through them. Step calls
    // this after its passes have ended, when no loop depends on the old positions.
    std::erase(m_dispatch, nullptr);
    for (std::vector<Component*>& list : m_passes)
        list.clear();
    // Both lists are in creation order, so the passes are rebuilt from the component list.
    for (std::size_t i = 0; i < m_dispatch.size(); ++i)
    {
        Component& c = *m_dispatch[i];
        c.m_dispatchIndex = i;
        for (int pass = 0; pass < kFramePassCount; ++pass)
        {
            if ((c.m_class.passes & (1u << pass)) == 0)
                continue;
            c.m_passIndex[pass] = m_passes[pass].size();
            m_passes[pass].push_back(c.m_runnable ? &c : nullptr);
        }
    }
    m_dispatchHasHoles = false;
}

// Takes ownership from whichever list holds the object and clears its links. The caller must put
// the result somewhere, or the object is freed with it. Returns null when neither a parent, a
// scene nor staging holds the object.
std::unique_ptr<SceneObject> Engine::DetachObject(SceneObject& object)
{
    auto takeFrom = [&](std::vector<std::unique_ptr<SceneObject>>& list) -> std::unique_ptr<SceneObject>
    {
        // From the back: teardown detaches the last object first, which makes it constant time.
        auto it = std::find_if(list.rbegin(), list.rend(), [&](const auto& p) { return p.get() == &object; });
        if (it == list.rend())
            return nullptr;
        std::unique_ptr<SceneObject> owned = std::move(*it);
        // base() of a reverse iterator points one element further on, so it is advanced first. For
        // the last element, next(it).base() is end() - 1, the element itself.
        list.erase(std::next(it).base());
        return owned;
    };
    std::unique_ptr<SceneObject> owned;
    if (object.m_parent)
        owned = takeFrom(object.m_parent->m_children);
    else if (object.m_scene)
        owned = takeFrom(object.m_scene->m_roots);
    if (!owned)
        owned = takeFrom(m_staging);
    object.m_parent = nullptr;
    object.m_scene = nullptr;
    return owned;
}

// Moves an object with its children, and runs enable or disable handlers only if its effective
// activity changes. Moving between two active parents therefore calls none.
void Engine::SetParent(SceneObject& object, SceneObject* parent, bool keepWorldPosition)
{
    // A null parent with no scene is let through: that is a staged object, which is simply put
    // back into staging below.
    if (parent == object.m_parent && (parent || object.m_scene))
        return;
    // Walks up from the new parent, starting with the parent itself, so an object cannot become
    // its own parent either. A cycle would have no root and belong to no scene.
    for (SceneObject* p = parent; p; p = p->m_parent)
        if (p == &object)
        {
            Log::Warning("Cannot parent " + object.Name() + " under its own descendant");
            return;
        }
    // Position, rotation, activity and scene are read before DetachObject cuts the links they
    // depend on.
    const Vector3 worldPosition = object.m_node.Position();
    const Quaternion worldRotation = object.m_node.Rotation();
    const bool wasActive = object.m_activeInHierarchy;
    Scene* homeScene = object.OwnerScene();
    if (!homeScene)
        homeScene = m_scenes.m_active;

    std::unique_ptr<SceneObject> owned = DetachObject(object);
    if (!owned)
        return;
    if (parent)
    {
        object.m_parent = parent;
        parent->m_children.push_back(std::move(owned));
    }
    else if (object.m_live)
    {
        object.m_scene = homeScene;
        homeScene->m_roots.push_back(std::move(owned));
    }
    else
    {
        // A dormant object without a parent waits in staging until Instantiate places it, instead
        // of showing up in a scene half built.
        m_staging.push_back(std::move(owned));
    }
    if (keepWorldPosition)
    {
        object.m_node.SetPosition(worldPosition);
        object.m_node.SetRotation(worldRotation);
    }
    if (object.m_destroyRequested || (parent && parent->m_destroyRequested))
        RefreshDestroyMarks(object, parent && parent->m_destroyRequested);
    if (!object.m_live)
        return;
    // A new root of a scene that is being unloaded goes with that scene, or the unload would wait
    // for it forever.
    if (!parent && object.m_scene && !object.m_scene->IsLoaded() && object.m_scene != m_scenes.m_kept.get())
        RequestDestroy(object);
    const bool nowActive = object.m_activeSelf && (!parent || parent->m_activeInHierarchy);
    if (nowActive && !wasActive)
        ActivateTree(object);
    else if (!nowActive && wasActive)
        DeactivateTree(object);
}

void Engine::DestroyScene(Scene& scene)
{
    ++m_scenesBeingDestroyed;
    // Handlers may destroy other roots and so change the scene's list. The loop works on a copy of
    // Refs and skips those that have become empty.
    std::vector<Ref<SceneObject>> roots;
    for (const auto& root : scene.m_roots)
        roots.emplace_back(root.get());
    // Last root first, so that each detach is constant time.
    for (auto it = roots.rbegin(); it != roots.rend(); ++it)
        if (SceneObject* object = it->Get())
            DestroyNow(*object);
    --m_scenesBeingDestroyed;
}

// Changes the owning scene alone: the object's active state stays as it is and no handler runs.
void Engine::MoveRootToScene(SceneObject& root, Scene& scene)
{
    std::unique_ptr<SceneObject> owned = DetachObject(root);
    if (!owned)
        return;
    root.m_scene = &scene;
    scene.m_roots.push_back(std::move(owned));
}

// --- Routines and timers ---------------------------------------------------------------------

RoutineId Engine::StartRoutine(Component& owner, Routine routine)
{
    // Returns 0 when nothing was started. Otherwise the routine runs up to its first wait before
    // this returns, so the id may already name one that has finished.
    if (!routine.Valid())
        return 0;
    if (!owner.m_object->m_activeInHierarchy)
    {
        Log::Warning("Cannot start a routine on inactive object " + owner.m_object->Name());
        return 0;
    }
    const RoutineId id = m_nextRoutineId++;
    RoutineEntry entry;
    entry.id = id;
    entry.owner = Ref<Component>(&owner);
    entry.handle = routine.Release();
    entry.handle.promise().engine = this;
    // Stored and counted before the first resume, because the routine may end at once and
    // EndRoutine then lowers the owner's count.
    m_routines.push_back(std::move(entry));
    ++owner.m_routineCount;
    ResumeRoutine(m_routines.size() - 1);
    return id;
}

// Keeps the totals that let RunRoutines skip its scan. The total is picked by entry.wait, so an
// entry must be uncounted before its wait changes. The earliest times are not raised when a timed
// wait goes away: if a wait until 5.0 is stopped, the pass at 5.0 scans once for nothing and works
// them out afresh.
void Engine::CountWait(RoutineEntry& entry, bool counted)
{
    if (entry.counted == counted)
        return;
    entry.counted = counted;
    const int delta = counted ? 1 : -1;
    if (entry.wait == WaitKind::EndOfFrame)
        m_endOfFrameWaiters += delta;
    else if (entry.wait == WaitKind::None || entry.wait == WaitKind::NextFrame)
        m_frameWaiters += delta;
    else if (counted && entry.wait == WaitKind::GameTime)
        m_earliestGameWait = std::min(m_earliestGameWait, entry.until);
    else if (counted && entry.wait == WaitKind::RealTime)
        m_earliestRealWait = std::min(m_earliestRealWait, entry.until);
}

// Frees the coroutine frame but leaves the entry in place with an empty handle, so indices held by
// a scan stay valid until CompactRoutines. The wait is uncounted before it is reset to None, or
// the wrong total would be lowered.
void Engine::EndRoutine(RoutineEntry& entry)
{
    entry.handle.destroy();
    entry.handle = {};
    m_routinesEnded = true;
    CountWait(entry, false);
    entry.wait = WaitKind::None;
    if (Component* owner = entry.owner.Get())
        --owner->m_routineCount;
}

void Engine::ResumeRoutine(std::size_t index)
{
    Routine::Handle handle = m_routines[index].handle;
    CountWait(m_routines[index], false);
    // While this is set, a stop request from within is just noted: destroying a coroutine that is
    // executing is undefined behaviour. The depth in turn keeps CompactRoutines from shifting the
    // entries under this index.
    m_routines[index].running = true;
    ++m_routineDepth;
    handle.resume();
    --m_routineDepth;
    // The vector may have grown while the routine ran; index it again.
    RoutineEntry& entry = m_routines[index];
    entry.running = false;
    // A routine that was stopped during its own run ends here, at its next wait, even if it has
    // more to do.
    if (handle.done() || entry.stopRequested)
    {
        EndRoutine(entry);
        return;
    }
    // The pass scans these copies, not the coroutine frames scattered over the heap.
    const Routine::promise_type& p = handle.promise();
    entry.wait = p.wait;
    entry.until = p.until;
    entry.waitFrame = p.waitFrame;
    CountWait(entry, true);
}

// Both id and owner must match, so a component cannot stop a routine that belongs to another.
void Engine::StopRoutine(Component& owner, RoutineId id)
{
    for (RoutineEntry& entry : m_routines)
    {
        if (entry.id != id || !entry.handle || entry.owner.Get() != &owner)
            continue;
        if (entry.running)
            entry.stopRequested = true;
        else
            EndRoutine(entry);
    }
}

void Engine::StopAllRoutines(const Component& owner)
{
    // Deactivating or destroying many objects calls this for each component: skip the scan for
    // the many that own no routine.
    if (owner.m_routineCount == 0)
        return;
    for (RoutineEntry& entry : m_routines)
    {
        if (!entry.handle || entry.owner.Get() != &owner)
            continue;
        if (entry.running)
            entry.stopRequested = true;
        else
            EndRoutine(entry);
    }
}

// Runs twice in a frame: first for frame and time waits, then, after rendering and audio, for
// end-of-frame waits. The counters and earliest times let either pass return without a scan.
void Engine::RunRoutines(bool endOfFrame)
{
    if (endOfFrame && m_endOfFrameWaiters == 0)
        return;
    // Most frames nothing is due: every routine waits for a time still ahead.
    if (!endOfFrame && m_frameWaiters == 0 && m_time.gameTime + kTimeEpsilon < m_earliestGameWait &&
        m_time.realTime + kTimeEpsilon < m_earliestRealWait)
        return;
    if (!endOfFrame)
    {
        // Rebuilt by this scan: the entries left waiting and those resumed (through CountWait).
        m_earliestGameWait = kNoWait;
        m_earliestRealWait = kNoWait;
    }
    // Only routines that existed when the pass began run in it; new ones wait for the next pass.
    const std::size_t count = m_routines.size();
    for (std::size_t i = 0; i < count; ++i)
    {
        RoutineEntry& entry = m_routines[i];
        if (!entry.handle || entry.running)
            continue;
        // The first pass skips an entry whose waitFrame is the current frame: with waitFrame 10 it
        // resumes in frame 11 at the earliest. The end-of-frame pass has no such test, so a wait
        // begun earlier in the frame ends in that same frame.
        bool ready = false;
        if (endOfFrame)
            ready = entry.wait == WaitKind::EndOfFrame;
        else if (entry.waitFrame != m_time.frameCount)
        {
            switch (entry.wait)
            {
            case WaitKind::None:
            case WaitKind::NextFrame:
                ready = true;
                break;
            case WaitKind::GameTime:
                ready = m_time.gameTime + kTimeEpsilon >= entry.until;
                break;
            case WaitKind::RealTime:
                ready = m_time.realTime + kTimeEpsilon >= entry.until;
                break;
            case WaitKind::EndOfFrame:
                break;
            }
        }
        if (!ready)
        {
            if (!endOfFrame && entry.wait == WaitKind::GameTime)
                m_earliestGameWait = std::min(m_earliestGameWait, entry.until);
            else if (!endOfFrame && entry.wait == WaitKind::RealTime)
                m_earliestRealWait = std::min(m_earliestRealWait, entry.until);
            continue;
        }
        // Ending or resuming is the last use of entry, since a resumed routine may start others
        // and reallocate the vector.
        if (!entry.owner)
            EndRoutine(entry); // the owner went away without stopping it
        else
            ResumeRoutine(i);
    }
}

void Engine::CompactRoutines()
{
    // Most frames no routine ends: skip the pass over every waiting one.
    if (m_routineDepth > 0 || !m_routinesEnded)
        return;
    // Erasing shifts the later entries, which is why it waits until no routine is being resumed.
    std::erase_if(m_routines, [](const RoutineEntry& e) { return !e.handle; });
    m_routinesEnded = false;
}

void Engine::RunTimers()
{
    // Timers and delayed destruction share the game time and the margin. An object that comes due
    // here is queued, so it still goes at the end of this same frame.
    m_timers.RunDue(m_time.gameTime, kTimeEpsilon);

    for (DelayedDestroy& d : m_delayedDestroys)
        if (m_time.gameTime + kTimeEpsilon >= d.due)
        {
            if (SceneObject* object = d.object.Get())
                RequestDestroy(*object);
            // An empty Ref marks the entry as done. The erase below also drops entries whose
            // object had gone before its time.
            d.object.Reset();
        }
    std::erase_if(m_delayedDestroys, [](const DelayedDestroy& d) { return !d.object; });
}

// --- Frame -----------------------------------------------------------------------------------

template <class Fn> void Engine::RunPass(FramePass pass, Fn&& fn)
{
    // A fixed count: components added during the pass join in the next frame. A slot is null
    // while its component is not runnable (a handler may disable or destroy one further on);
    // destroyed ones' slots are compacted at frame end. Handlers may add components, which
    // reallocates the vector: index it on every turn.
    const std::vector<Component*>& list = m_passes[static_cast<int>(pass)];
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i)
    {
        // The components lie scattered over the heap: ask for one a few turns ahead while this
        // one runs. A null slot's prefetch is harmless.
        if (i + kPrefetchAhead < count)
            __builtin_prefetch(list[i + kPrefetchAhead]);
        if (Component* c = list[i])
            fn(*c);
    }
}

void Engine::RunFirstActivations()
{
    // The list is moved out first, so components enabled by an OnFirstActive handler join a new
    // list and have their first activation in the next frame.
    std::vector<Ref<Component>> pending = std::move(m_pendingFirstActive);
    m_pendingFirstActive.clear();
    for (const Ref<Component>& ref : pending)
    {
        Component* c = ref.Get();
        if (!c)
            continue;
        c->m_startQueued = false;
        if (c->m_started || !c->m_enabledState)
            continue; // a component disabled before its first frame is queued again when enabled
        c->m_started = true;
        // Must come before OnFirstActive: if that handler disables the component, its slot has to
        // stay null, and setting it afterwards would undo this. The component then joins the
        // physics and frame passes of this same frame.
        SetRunnable(*c, true);
        c->OnFirstActive();
    }
}

void Engine::RunPhysics()
{
    m_physicsAccumulator += m_time.deltaTime;
    int steps = 0;
    while (m_physicsAccumulator + kTimeEpsilon >= m_time.fixedStep && steps < kMaxPhysicsStepsPerFrame)
    {
        m_physicsAccumulator -= m_time.fixedStep;
        ++steps;
        RunPass(FramePass::Physics, [](Component& c) { c.OnPhysicsStep(); });
        if (m_physicsSimulate)
            m_physicsSimulate(m_time.fixedStep);
    }
    if (steps == kMaxPhysicsStepsPerFrame)
        m_physicsAccumulator = 0.0; // a long stall is dropped rather than replayed
}

// The order is a contract for handlers: first activations precede physics, timers and routines
// follow OnFrame, and OnAfterFrame sees the results of all of them before rendering.
void Engine::Step()
{
    const double real = m_clock->NextFrameSeconds();
    ++m_time.frameCount;
    m_time.realDeltaTime = static_cast<float>(real);
    m_time.realTime += real;
    // The cap is applied before the scale: a 2 s stall at scale 0.5 gives 1/6 s of game time,
    // while real time moves on by the full 2 s.
    m_time.deltaTime = static_cast<float>(std::min(real, double(m_time.maximumDeltaTime))) * m_time.timeScale;
    m_time.gameTime += m_time.deltaTime;

    m_input.BeginFrame();
    m_scenes.CompleteAsyncOperations();
    RunFirstActivations();
    RunPhysics();
    RunPass(FramePass::Frame, [](Component& c) { c.OnFrame(); });
    RunTimers();
    RunRoutines(false);
    RunPass(FramePass::AfterFrame, [](Component& c) { c.OnAfterFrame(); });
    // The render and audio hooks are optional; without them the frame simply goes on.
    if (m_render)
        m_render();
    if (m_mixAudio)
        m_mixAudio();
    RunRoutines(true);
    // Destruction comes after the last handlers of the frame, so objects requested earlier are
    // still there for rendering and end-of-frame routines. A pending load follows once they are
    // gone.
    ProcessDestroyQueue();
    m_scenes.PerformPendingLoad();
    CompactRoutines();
    if (m_validateEveryFrame)
        m_validationFailures += Validate();
}

void Engine::StepFrames(int frames)
{
    for (int i = 0; i < frames; ++i)
        Step();
}

// Steps whole frames until real time has moved on by at least this much. The margin makes 1 s at
// 1/60 s a frame take 60 frames, not 61 through rounding. Zero or a negative value runs none.
void Engine::StepSeconds(double seconds)
{
    const double end = m_time.realTime + seconds - kTimeEpsilon;
    while (m_time.realTime < end)
        Step();
}

// Runs once, so an earlier call leaves nothing for the destructor to repeat. Created components
// are told even while disabled; those added by a quit handler lie beyond the fixed count and are
// not.
void Engine::RunQuitHandlers()
{
    if (m_quitHandlersRan)
        return;
    m_quitHandlersRan = true;
    const std::size_t count = m_dispatch.size();
    for (std::size_t i = 0; i < count; ++i)
        if (Component* c = m_dispatch[i]; c && c->m_created)
            c->OnQuit();
}

} // namespace engine
