#pragma once

#include "platform/engine/Handle.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneFile.h"
#include "platform/engine/SceneLoadHandle.h"

#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine
{

class Engine;
class Component;

/// One entry of the build list: a scene the game can load by index or name.
struct BuildEntry
{
    std::string name;
    std::string path;
    /// Creates the scene's objects into the freshly loaded (active) scene.
    std::function<void(Engine&)> build;
};

/// Scenes: the build list, the loaded scenes, single loads at the end of the frame, and additive
/// loads and unloads by path whose file work happens off the main thread.
class SceneManager
{
public:
    explicit SceneManager(Engine& engine);
    ~SceneManager();

    /// Appends a scene to the build list; its index is the previous count.
    void AddToBuildList(std::string name, std::function<void(Engine&)> build, std::string path = {});
    int BuildCount() const { return static_cast<int>(m_buildList.size()); }
    const BuildEntry* BuildEntryAt(int index) const;
    /// Index of the build-list scene with this name, or -1.
    int BuildIndexOf(std::string_view name) const;
    /// True when the build list holds a scene with this name.
    bool CanLoad(std::string_view name) const { return BuildIndexOf(name) >= 0; }

    /// Replaces every loaded scene (except objects kept across loads) with the build-list scene
    /// at `index`, at the end of the current frame. A later request in the same frame wins.
    void Load(int index);
    void Load(std::string_view name);
    /// True when a single-scene load waits for the end of the frame.
    bool LoadPending() const { return m_pendingLoad.has_value(); }

    SceneHandle ActiveScene();
    void SetActiveScene(const SceneHandle& scene);
    /// Loaded scenes (not counting the one that holds kept objects).
    std::vector<SceneHandle> LoadedScenes();
    /// A loaded scene with this name, or an invalid handle.
    SceneHandle FindLoaded(std::string_view name);
    /// A loaded scene read from this path, or an invalid handle.
    SceneHandle FindLoadedByPath(std::string_view path);

    /// Loads the scene file at `path` beside the loaded scenes. The file is read and parsed on a
    /// worker thread; the objects are created on the main thread and `done` runs at the start of a
    /// later frame, with an invalid handle when the file could not be read. With an `owner`, `done`
    /// is not called once the owner was destroyed (the scene is still created).
    ///
    /// A single-scene load that happens while this load is in flight cancels it: the load belonged
    /// to the world being replaced, so it creates nothing, calls nothing back, and its handle reads
    /// done and cancelled.
    SceneLoadHandle LoadAdditiveAsync(const std::string& path, std::function<void(SceneHandle)> done = {},
                                      const Component* owner = nullptr);
    /// Unloads the loaded scene with this name (or path); `done` runs at the start of a later frame
    /// (not once a given `owner` was destroyed). Returns false (and logs a warning) when no such
    /// scene is loaded. An unload always completes, also when objects were moved into the scene
    /// after it began or a single-scene load replaced the world meanwhile.
    bool UnloadAsync(std::string_view nameOrPath, std::function<void()> done = {},
                     const Component* owner = nullptr);
    /// Additive loads and unloads still under way.
    int PendingOperations() const { return static_cast<int>(m_loads.size() + m_unloads.size()); }

    /// The scene that holds objects kept across loads.
    Scene& KeptScene() { return *m_kept; }

private:
    friend class Engine;
    friend class SceneHandle;

    /// Who a completion handler belongs to: none, or a component that may be destroyed meanwhile.
    struct CallbackOwner
    {
        bool owned = false;
        Ref<Component> component;
        bool Gone() const;
    };
    static CallbackOwner OwnerOf(const Component* owner);
    struct AdditiveLoad
    {
        std::future<std::optional<SceneDescription>> parsed;
        std::shared_ptr<std::string> error;
        std::function<void(SceneHandle)> done;
        CallbackOwner owner;
        std::shared_ptr<SceneLoadState> state;
    };
    struct Unload
    {
        int sceneId;
        std::function<void()> done;
        CallbackOwner owner;
    };

    Scene* FindScene(int id) const;
    /// Loaded scenes and the kept scene, for searches.
    std::vector<const Scene*> AllScenes() const;
    Scene& CreateScene(std::string name, std::string path, int buildIndex);
    /// Takes a scene out of the path index (it was unloaded or is going).
    void ForgetPath(const Scene& scene);
    /// Drops the scene records whose id satisfies `gone`, keeping both indexes true.
    template <class Pred> void EraseScenes(Pred gone);
    /// Frame-start step: finishes parsed additive loads and reports finished unloads.
    void CompleteAsyncOperations();
    void CompleteUnloads();
    void CompleteLoads();
    /// Creates the scene of one parsed load and calls its handler.
    void FinishLoad(AdditiveLoad& load);
    /// Marks every load in flight cancelled; their workers are left to finish in `m_abandoned`.
    void CancelLoadsInFlight();
    /// End-of-frame step: performs a pending single-scene load.
    void PerformPendingLoad();
    void BuildObject(const ObjectDescription& description, SceneObject* parent, Scene& scene);

    Engine& m_engine;
    std::vector<BuildEntry> m_buildList;
    std::vector<std::unique_ptr<Scene>> m_scenes;
    /// Lookups by id and by path; a streamed world keeps hundreds of scenes loaded.
    std::unordered_map<int, Scene*> m_byId;
    std::unordered_map<std::string, int> m_loadedByPath;
    std::unique_ptr<Scene> m_kept;
    Scene* m_active = nullptr;
    int m_nextId = 1;
    std::optional<int> m_pendingLoad;
    std::vector<AdditiveLoad> m_loads;
    std::vector<Unload> m_unloads;
    /// Workers of cancelled loads still reading; dropped once they finished, so no frame waits.
    std::vector<std::future<std::optional<SceneDescription>>> m_abandoned;
    /// With a simulated clock the frame start waits for parsing, so runs are reproducible.
    bool m_deterministicLoads = false;
};

} // namespace engine
