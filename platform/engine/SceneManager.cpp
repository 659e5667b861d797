/*
 * Creates, replaces, adds and unloads scenes, with most of the work postponed until
 * PerformPendingLoad or CompleteAsyncOperations is called. An additive load reads its file on a
 * worker, but its objects are built by the thread that completes it. An unload finishes once the
 * scene has no roots left. m_scenes owns the scenes, while m_byId and m_loadedByPath index them,
 * so the three must change together. Handles carry ids drawn from a rising counter, so a handle to
 * a removed scene resolves to null instead of to a newer scene.
 */
#include "platform/engine/SceneManager.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

#include <algorithm>
#include <chrono>
#include <filesystem>

namespace engine
{

bool SceneManager::CallbackOwner::Gone() const
{
    // Tells "no owner was given" from "the owner has gone", which both leave the reference null. A
    // callback without an owner is still called.
    return owned && !component;
}

SceneManager::CallbackOwner SceneManager::OwnerOf(const Component* owner)
{
    return {owner != nullptr, Ref<Component>(const_cast<Component*>(owner))};
}

SceneManager::SceneManager(Engine& engine) : m_engine(engine)
{
    // The kept scene lives outside m_scenes and m_byId, so unloading and replacing scenes cannot
    // reach it.
    m_kept = std::make_unique<Scene>(0, "KeptAcrossLoads", "", -1);
    m_active = &CreateScene("Untitled", "", -1);
}

SceneManager::~SceneManager()
{
    // Workers only read files; wait for them so none outlives the engine.
    for (auto& load : m_loads)
        if (load.parsed.valid())
            load.parsed.wait();
    for (auto& worker : m_abandoned)
        worker.wait();
}

void SceneManager::AddToBuildList(std::string name, std::function<void(Engine&)> build, std::string path)
{
    m_buildList.push_back({std::move(name), std::move(path), std::move(build)});
}

const BuildEntry* SceneManager::BuildEntryAt(int index) const
{
    return index >= 0 && index < BuildCount() ? &m_buildList[static_cast<std::size_t>(index)] : nullptr;
}

// With duplicate names the earliest entry wins.
int SceneManager::BuildIndexOf(std::string_view name) const
{
    for (std::size_t i = 0; i < m_buildList.size(); ++i)
        if (m_buildList[i].name == name)
            return static_cast<int>(i);
    return -1;
}

// Only records the request; PerformPendingLoad carries it out. A later valid request replaces an
// earlier one, while an invalid index leaves the earlier one pending.
void SceneManager::Load(int index)
{
    if (!BuildEntryAt(index))
    {
        Log::Error("Scene index " + std::to_string(index) + " is not in the build list");
        return;
    }
    m_pendingLoad = index;
}

void SceneManager::Load(std::string_view name)
{
    const int index = BuildIndexOf(name);
    if (index < 0)
    {
        Log::Error("Scene " + std::string(name) + " is not in the build list");
        return;
    }
    m_pendingLoad = index;
}

SceneHandle SceneManager::ActiveScene()
{
    return SceneHandle(this, m_active ? m_active->Id() : -1);
}

void SceneManager::SetActiveScene(const SceneHandle& scene)
{
    // The kept scene and scenes being unloaded are refused, and the active scene then stays as it
    // was.
    if (Scene* s = FindScene(scene.Id()); s && s != m_kept.get() && s->IsLoaded())
        m_active = s;
}

std::vector<SceneHandle> SceneManager::LoadedScenes()
{
    std::vector<SceneHandle> handles;
    // A scene being unloaded stays in m_scenes until its roots are gone, so the loaded flag has to
    // be tested.
    for (const auto& s : m_scenes)
        if (s->IsLoaded())
            handles.emplace_back(this, s->Id());
    return handles;
}

SceneHandle SceneManager::FindLoaded(std::string_view name)
{
    for (const auto& s : m_scenes)
        if (s->IsLoaded() && s->Name() == name)
            return SceneHandle(this, s->Id());
    return {};
}

SceneHandle SceneManager::FindLoadedByPath(std::string_view path)
{
    const auto it = m_loadedByPath.find(std::string(path));
    return it == m_loadedByPath.end() ? SceneHandle() : SceneHandle(this, it->second);
}

// Also finds scenes that are still unloading, so a handle can be valid yet not loaded.
Scene* SceneManager::FindScene(int id) const
{
    if (m_kept->Id() == id)
        return m_kept.get();
    const auto it = m_byId.find(id);
    return it == m_byId.end() ? nullptr : it->second;
}

// Acts only if the index names this very scene. If scenes 5 and 8 share a path, the index holds 5:
// forgetting 8 changes nothing, while forgetting 5 puts 8 in its place. A repeated call for the
// same scene returns early.
void SceneManager::ForgetPath(const Scene& scene)
{
    const auto it = m_loadedByPath.find(scene.Path());
    if (it == m_loadedByPath.end() || it->second != scene.Id())
        return;
    m_loadedByPath.erase(it);
    // Another loaded scene from the same file takes its place, the earliest first.
    for (const auto& s : m_scenes)
        if (s.get() != &scene && s->IsLoaded() && s->Path() == scene.Path())
        {
            m_loadedByPath.emplace(s->Path(), s->Id());
            break;
        }
}

template <class Pred> void SceneManager::EraseScenes(Pred gone)
{
    std::erase_if(m_scenes,
                  [&](const auto& s)
                  {
                      if (!gone(s->Id()))
                          return false;
                      // The indexes are cleaned while the scene still exists, because ForgetPath
                      // reads its path and m_byId holds a raw pointer to it.
                      ForgetPath(*s);
                      m_byId.erase(s->Id());
                      return true;
                  });
}

std::vector<const Scene*> SceneManager::AllScenes() const
{
    std::vector<const Scene*> all;
    for (const auto& s : m_scenes)
        all.push_back(s.get());
    // The kept scene comes last, after all others, including those being unloaded.
    all.push_back(m_kept.get());
    return all;
}

Scene& SceneManager::CreateScene(std::string name, std::string path, int buildIndex)
{
    // Each scene has its own heap allocation, so the returned reference and the pointers in m_byId
    // survive growth of the vector.
    m_scenes.push_back(std::make_unique<Scene>(m_nextId++, std::move(name), std::move(path), buildIndex));
    Scene& scene = *m_scenes.back();
    m_byId[scene.Id()] = &scene;
    // emplace does not overwrite, so the earliest loaded scene of a path keeps the entry. Scenes
    // without a path are not indexed.
    if (!scene.Path().empty())
        m_loadedByPath.emplace(scene.Path(), scene.Id());
    return scene;
}

SceneLoadHandle SceneManager::LoadAdditiveAsync(const std::string& path,
                                                std::function<void(SceneHandle)> done, const Component* owner)
{
    auto error = std::make_shared<std::string>();
    // The worker has its own copy of the path and shares only the error string, which is read
    // after the future is ready. The async policy matters: a deferred task would never report
    // ready to the polling in CompleteLoads.
    auto parsed = std::async(std::launch::async, [path, error] { return ReadSceneFile(path, *error); });
    auto state = std::make_shared<SceneLoadState>();
    state->path = path;
    m_loads.push_back({std::move(parsed), error, std::move(done), OwnerOf(owner), state});
    return SceneLoadHandle(state);
}

bool SceneManager::UnloadAsync(std::string_view nameOrPath, std::function<void()> done,
                               const Component* owner)
{
    // Takes the first loaded scene whose name or path matches. If there is none, the result is
    // false and `done` is never called.
    auto it = std::find_if(m_scenes.begin(), m_scenes.end(),
                           [&](const auto& s)
                           { return s->IsLoaded() && (s->Name() == nameOrPath || s->Path() == nameOrPath); });
    if (it == m_scenes.end())
    {
        Log::Warning("Cannot unload scene " + std::string(nameOrPath) + ": it is not loaded");
        return false;
    }
    Scene& scene = **it;
    // From here on lookups by name or path skip this scene, so a second unload request picks
    // another match or fails.
    ForgetPath(scene);
    scene.m_loaded = false;
    for (const auto& root : scene.m_roots)
        m_engine.RequestDestroy(*root);
    // Keeps m_active non-null: the earliest scene still loaded takes over, or a new empty one is
    // made. CreateScene may reallocate m_scenes and invalidate `it`, but the `scene` reference
    // holds.
    if (m_active == &scene)
    {
        m_active = nullptr;
        for (const auto& s : m_scenes)
            if (s->IsLoaded())
            {
                m_active = s.get();
                break;
            }
        if (!m_active)
            m_active = &CreateScene("Untitled", "", -1);
    }
    // The scene record goes once its objects are gone (at the end of a frame); `done` follows at the
    // start of the next frame.
    m_unloads.push_back({scene.Id(), std::move(done), OwnerOf(owner)});
    return true;
}

void SceneManager::CompleteAsyncOperations()
{
    CompleteUnloads();
    CompleteLoads();
    // Abandoned futures are dropped only once ready, because destroying a future from std::async
    // blocks until its worker ends.
    std::erase_if(m_abandoned, [](auto& worker)
                  { return worker.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
}

void SceneManager::CompleteUnloads()
{
    // Finished unloads are moved out before their callbacks run, since a callback may call
    // UnloadAsync and so change m_unloads.
    std::vector<Unload> finished;
    std::erase_if(m_unloads,
                  [&](Unload& u)
                  {
                      Scene* scene = FindScene(u.sceneId);
                      // The scene is already missing if PerformPendingLoad replaced everything
                      // meanwhile; the unload then counts as finished and its callback still runs.
                      if (!scene || scene->m_roots.empty())
                      {
                          finished.push_back(std::move(u));
                          return true;
                      }
                      // Objects moved into the scene after the unload began go with it, so the
                      // unload always ends.
                      for (const auto& root : scene->m_roots)
                          m_engine.RequestDestroy(*root);
                      return false;
                  });
    for (Unload& u : finished)
    {
        // The record goes before the callback, so the callback no longer finds the scene.
        EraseScenes([&](int id) { return id == u.sceneId; });
        if (u.done && !u.owner.Gone())
            u.done();
    }
}

void SceneManager::CompleteLoads()
{
    // Take the finished loads out first: their callbacks may start new loads.
    std::vector<AdditiveLoad> finished;
    std::erase_if(m_loads,
                  [&](AdditiveLoad& load)
                  {
                      // Tested before readiness, so a cancelled load ends here even if its file
                      // has been read. Its future moves to m_abandoned because destroying it here
                      // could block on the worker.
                      if (load.state->cancelRequested)
                      {
                          m_abandoned.push_back(std::move(load.parsed));
                          load.state->cancelled = load.state->done = true;
                          load.state->progress = 1.0f;
                          return true;
                      }
                      // Waiting makes a load finish in the first pass after it was requested,
                      // however long the read takes.
                      if (m_deterministicLoads)
                          load.parsed.wait();
                      if (load.parsed.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
                          return false;
                      finished.push_back(std::move(load));
                      return true;
                  });
    for (AdditiveLoad& load : finished)
        FinishLoad(load);
}

void SceneManager::FinishLoad(AdditiveLoad& load)
{
    SceneLoadState& state = *load.state;
    // get empties the future, so this runs once per load.
    std::optional<SceneDescription> description = load.parsed.get();
    // Set before any callback, so a handle queried inside one already reads done.
    state.done = true;
    state.progress = 1.0f;
    const bool callBack = load.done && !load.owner.Gone();
    if (!description)
    {
        // The error must not be empty, because SceneLoadHandle::Succeeded takes an empty error as
        // success.
        state.error = load.error->empty() ? std::string("unreadable") : *load.error;
        Log::Error("Could not load scene " + state.path + ": " + state.error);
        if (callBack)
            load.done(SceneHandle());
        return;
    }
    // The scene is named after the file without folder or extension: "levels/area.json" becomes
    // "area".
    Scene& scene = CreateScene(std::filesystem::path(state.path).stem().string(), state.path, -1);
    for (const ObjectDescription& object : description->objects)
        BuildObject(object, nullptr, scene);
    state.scene = SceneHandle(this, scene.Id());
    if (callBack)
        load.done(state.scene);
}

// Ends every running load at once without calling its completion handler. The workers read on, and
// their results are dropped.
void SceneManager::CancelLoadsInFlight()
{
    for (AdditiveLoad& load : m_loads)
    {
        m_abandoned.push_back(std::move(load.parsed));
        load.state->cancelled = load.state->done = true;
        load.state->progress = 1.0f;
    }
    m_loads.clear();
}

void SceneManager::BuildObject(const ObjectDescription& description, SceneObject* parent, Scene& scene)
{
    // The tree is built dormant and put into the world whole, as a template copy is.
    ++m_engine.m_buildDepth;
    // A std::function held by reference lets the lambda call itself for the children.
    std::function<SceneObject*(const ObjectDescription&, SceneObject*)> build =
        [&](const ObjectDescription& d, SceneObject* under)
    {
        SceneObject* o = m_engine.CreateObject(d.name, under);
        o->SetTag(d.tag);
        o->SetLayer(d.layer);
        o->Node().SetLocalPosition(d.position);
        o->Node().SetLocalRotation(d.rotation);
        o->Node().SetLocalScale(d.scale);
        o->SetActive(d.active);
        // An object's components are created before its children, so a factory cannot rely on the
        // children being there.
        for (const ComponentDescription& c : d.components)
            ComponentRegistry::Create(*o, c);
        for (const ObjectDescription& child : d.children)
            build(child, o);
        return o;
    };
    SceneObject* root = build(description, parent);
    // The depth is lowered again before MakeLive puts the finished tree into the world.
    --m_engine.m_buildDepth;
    if (parent)
        return;
    // Ownership moves from the engine to the scene, and m_scene is set before MakeLive so that the
    // object goes live knowing its scene.
    std::unique_ptr<SceneObject> owned = m_engine.DetachObject(*root);
    root->m_scene = &scene;
    scene.m_roots.push_back(std::move(owned));
    m_engine.MakeLive(*root);
}

void SceneManager::PerformPendingLoad()
{
    if (!m_pendingLoad)
        return;
    const int index = *m_pendingLoad;
    // Cleared first, so a load requested while this one runs is kept for the next call.
    m_pendingLoad.reset();
    const BuildEntry& entry = m_buildList[static_cast<std::size_t>(index)];

    // Every loaded scene goes, with its objects' handlers; kept objects stay in the kept scene.
    CancelLoadsInFlight();
    // The old scenes are set aside and the new one made active before any is destroyed. During
    // DestroyScene, lookups by id or path therefore no longer find the old scenes, and m_active
    // points to a live one.
    std::vector<std::unique_ptr<Scene>> old = std::move(m_scenes);
    m_scenes.clear();
    m_byId.clear();
    m_loadedByPath.clear();
    m_active = &CreateScene(entry.name, entry.path, index);
    for (auto& scene : old)
        m_engine.DestroyScene(*scene);
    // A build function takes precedence over the path, and an entry with neither gives an empty
    // scene. Unlike additive loads, the file is read on the calling thread; if that fails, the new
    // scene stays active and empty.
    if (entry.build)
        entry.build(m_engine);
    else if (!entry.path.empty())
    {
        std::string error;
        if (auto description = ReadSceneFile(entry.path, error))
            for (const ObjectDescription& object : description->objects)
                BuildObject(object, nullptr, *m_active);
        else
            Log::Error("Could not load scene " + entry.path + ": " + error);
    }
}

} // namespace engine
