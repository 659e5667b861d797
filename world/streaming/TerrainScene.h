#pragma once

#include "platform/engine/Handle.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneLoadHandle.h"
#include "platform/engine/SceneObject.h"
#include "world/streaming/BoundsDouble.h"
#include "world/streaming/Vector3Double.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine
{
class SceneObject;
class Terrain;
} // namespace engine

namespace Veldra
{

class TerrainLoaderManager;

/// The state of one of a tile's scenes.
enum class LoadState : std::int32_t
{
    Loaded = 0,
    Cached = 1,
    Unloaded = 2,
};
/// The state's name as logged ("Loaded", "Cached", "Unloaded").
const char* ToString(LoadState state);

/// A change of one requester's hold on a tile.
enum class ReferenceChange : std::int32_t
{
    AddImpostorReference = 0,
    AddRegularReference = 1,
    RemoveImpostorReference = 2,
    RemoveRegularReference = 3,
};

/// One square tile of the streamed world: its scenes (regular, impostor, collider), the objects
/// that need each kind, and the state machine that loads, caches (loaded but deactivated) and
/// unloads the scenes as those objects come and go. Main thread only. Load and unload operations
/// are rationed by the loader manager's shared throttle.
class TerrainScene : public std::enable_shared_from_this<TerrainScene>
{
public:
    std::vector<engine::Ref<engine::SceneObject>> m_regularReferences;
    std::vector<engine::Ref<engine::SceneObject>> m_impostorReferences;
    /// Corner of the tile in world space (x and z used).
    Vector3Double m_pos;
    /// The world origin used when the tile was last placed.
    Vector3Double m_currentOriginOffset;
    /// The tile's box in unshifted world space; its centre y is where the tile's roots sit.
    BoundsDouble m_bounds;
    std::string m_scenePath;
    /// Empty when the tile has no impostor.
    std::string m_impostorScenePath;
    std::string m_backupScenePath;
    std::string m_colliderScenePath;
    LoadState m_regularLoadState = LoadState::Loaded;
    LoadState m_impostorLoadState = LoadState::Loaded;
    bool m_useFloatingPointFix = false;
    /// Wall-clock ms before which the manager skips this tile (0: evaluate at once).
    std::int64_t m_nextUpdateTimestamp = 0;
    /// The load started last, if any.
    engine::SceneLoadHandle asyncLoadOp;
    bool m_regularLoadRequested = false;
    bool m_regularUnloadRequested = false;
    bool m_impostorLoadRequested = false;
    bool m_impostorUnloadRequested = false;
    /// Bytes of process memory below which an unneeded scene is cached instead of unloaded.
    std::int64_t m_loadCacheTreshold = 4294967296LL;
    /// The next unload really unloads, and a cached scene without references is unloaded.
    bool m_forceSceneRemove = false;
    std::vector<engine::SceneObject*> m_rootObjects;
    bool m_isFoldedOut = false;
    engine::Ref<engine::SceneObject> m_terrainObj;
    std::int64_t m_regularCachedTimestamp = 0;
    std::int64_t m_impostorCachedTimestamp = 0;
    bool m_stitchedWestBorder = false;
    bool m_stitchedEastBorder = false;
    bool m_stitchedSouthBorder = false;
    bool m_stitchedNorthBorder = false;

    const std::vector<engine::Ref<engine::SceneObject>>& RegularReferences() const
    {
        return m_regularReferences;
    }
    const std::vector<engine::Ref<engine::SceneObject>>& ImpostorReferences() const
    {
        return m_impostorReferences;
    }
    bool HasRegularReference(const engine::SceneObject* object) const;
    bool HasImpostorReference(const engine::SceneObject* object) const;

    void AddRegularReference(engine::SceneObject* object);
    /// Does nothing when the tile has no impostor.
    void AddImpostorReference(engine::SceneObject* object);
    /// `cacheSize` other than 0 replaces the memory limit; `forceSceneRemove` refuses caching.
    void RemoveRegularReference(engine::SceneObject* object, std::int64_t cacheSize, bool forceSceneRemove);
    void RemoveImpostorReference(engine::SceneObject* object, std::int64_t cacheSize, bool forceSceneRemove);
    void RemoveAllReferences(bool forceSceneRemove);
    void RemoveAllImpostorReferences(bool forceSceneRemove);
    void RemoveAllRegularReferences(bool forceSceneRemove);
    /// Re-evaluates both slots from the current references and scene states.
    void UpdateWithCurrentData();
    /// Places the loaded roots relative to `m_currentOriginOffset`.
    void ShiftLoadedTerrain();

    /// "Terrain_{x}_{z}-{suffix}" from `path` (the regular path when empty), without extension.
    std::string GetTerrainName(const std::string& path = {}) const;
    /// Parses x and z from a tile name; both are -99 before parsing, 0 where a parse failed.
    static bool GetCoords(const std::string& fileName, int& xCoord, int& zCoord);

private:
    /// One of the two kinds (regular, impostor), handled by the same routines.
    struct Slot
    {
        std::vector<engine::Ref<engine::SceneObject>>& references;
        LoadState& state;
        bool& loadRequested;
        bool& unloadRequested;
        std::int64_t& cachedTimestamp;
        engine::SceneLoadHandle& loadOp;
        bool impostor;
    };
    Slot RegularSlot();
    Slot ImpostorSlot();
    /// The slot's scene path (the collider path while collider-only loading is active).
    const std::string& SlotPath(const Slot& slot) const;
    bool HasImpostor() const { return !m_impostorScenePath.empty(); }
    bool LoadInFlight(const Slot& slot) const { return slot.loadOp.IsValid() && !slot.loadOp.IsDone(); }

    void AddReference(Slot slot, engine::SceneObject* object);
    void RemoveReference(Slot slot, engine::SceneObject* object, std::int64_t cacheSize,
                         bool forceSceneRemove);
    void ClearSlot(Slot slot, bool forceSceneRemove);
    void UpdateLoadState(Slot slot);
    void UpdateCached(Slot slot, TerrainLoaderManager& manager, const engine::SceneHandle& scene);
    void UpdateLoaded(Slot slot, const engine::SceneHandle& scene);
    void SyncLoadState(const engine::SceneHandle& scene, Slot slot);
    void LoadScene(Slot slot);
    void UnloadScene(const engine::SceneHandle& scene, Slot slot, bool bypassTreshold);
    void ReplaceImpostor();
    void CheckForRelevance(std::vector<engine::Ref<engine::SceneObject>>& references);
    /// `shownAgain`: the scene was cached and is shown again.
    void CheckForStitching(engine::Terrain& terrain, bool shownAgain = false);
    void SceneLoadCompleted(bool impostor, const engine::SceneHandle& scene);
    void PlaceRoots(const std::string& path);

    engine::SceneLoadHandle m_regularLoadOp;
    engine::SceneLoadHandle m_impostorLoadOp;
};

/// A pending reference change of one evaluation.
struct TerrainSceneActionQueueEntry
{
    std::shared_ptr<TerrainScene> m_terrainScene;
    ReferenceChange m_referenceChange = ReferenceChange::AddRegularReference;
    bool m_forced = false;
    /// Distance of the tile from the requester, world units.
    float m_distance = 0.0f;
};

} // namespace Veldra
