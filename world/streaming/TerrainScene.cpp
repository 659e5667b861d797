/*
 * Keeps a tile's regular and impostor scenes loaded, hidden in cache or unloaded, depending on
 * which objects reference them. The add and remove methods change a list and then run
 * UpdateLoadState, which drops holders that no longer count, reads the real state of the scene,
 * acts on it and reads the state again. A finished load comes back through SceneLoadCompleted,
 * which places and shows the roots and, for the regular scene, puts the impostor away. Both slots
 * share the force flag, the memory limit and the manager's throttle stamp. A throttled step
 * returns early, so progress depends on later evaluations.
 */
#include "world/streaming/TerrainScene.h"

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/physics/Terrain.h"
#include "world/stitching/StitchedBorders.h"
#include "world/streaming/TerrainLoader.h"
#include "world/streaming/TerrainLoaderManager.h"
#include "world/streaming/origin/FloatingPointFixMember.h"

#include <algorithm>
#include <charconv>

namespace Veldra
{

using engine::Ref;
using engine::SceneHandle;
using engine::SceneObject;

const char* ToString(LoadState state)
{
    switch (state)
    {
    case LoadState::Loaded:
        return "Loaded";
    case LoadState::Cached:
        return "Cached";
    case LoadState::Unloaded:
        return "Unloaded";
    }
    return "Unknown";
}

namespace
{
bool Holds(const std::vector<Ref<SceneObject>>& list, const SceneObject* object)
{
    return object && std::any_of(list.begin(), list.end(), [&](const auto& r) { return r.Get() == object; });
}

bool AnyRootActive(const std::vector<SceneObject*>& roots)
{
    // An empty list gives false, so a loaded scene without roots reads as cached in SyncLoadState.
    return std::any_of(roots.begin(), roots.end(), [](SceneObject* r) { return r->ActiveInHierarchy(); });
}
} // namespace

// --- References --------------------------------------------------------------------------------

bool TerrainScene::HasRegularReference(const SceneObject* object) const
{
    return Holds(m_regularReferences, object);
}

bool TerrainScene::HasImpostorReference(const SceneObject* object) const
{
    return Holds(m_impostorReferences, object);
}

// The slot binds to the tile's own members: passed by value it still writes to the tile, and it
// must not outlive the tile.
TerrainScene::Slot TerrainScene::RegularSlot()
{
    return {m_regularReferences,
            m_regularLoadState,
            m_regularLoadRequested,
            m_regularUnloadRequested,
            m_regularCachedTimestamp,
            m_regularLoadOp,
            false};
}

TerrainScene::Slot TerrainScene::ImpostorSlot()
{
    return {m_impostorReferences,
            m_impostorLoadState,
            m_impostorLoadRequested,
            m_impostorUnloadRequested,
            m_impostorCachedTimestamp,
            m_impostorLoadOp,
            true};
}

const std::string& TerrainScene::SlotPath(const Slot& slot) const
{
    if (TerrainLoaderManager::ColliderOnlyLoadingActive())
        return m_colliderScenePath;
    return slot.impostor ? m_impostorScenePath : m_scenePath;
}

// A null or already listed object leaves the list alone, yet the slot is still evaluated, so a
// repeated add can restart a throttled load.
void TerrainScene::AddReference(Slot slot, SceneObject* object)
{
    if (object && !Holds(slot.references, object))
    {
        m_forceSceneRemove = false;
        slot.references.emplace_back(object);
        if (TerrainLoaderManager* manager = TerrainLoaderManager::GetInstanceWithoutCreation())
            manager->WakeTile(*this);
    }
    UpdateLoadState(slot);
}

void TerrainScene::RemoveReference(Slot slot, SceneObject* object, std::int64_t cacheSize,
                                   bool forceSceneRemove)
{
    // The flag belongs to the tile, not the slot: removing an impostor holder with false also
    // lifts a force set through the regular slot.
    m_forceSceneRemove = forceSceneRemove;
    std::erase_if(slot.references, [&](const auto& r) { return r.Get() == object; });
    if (cacheSize != 0)
        m_loadCacheTreshold = cacheSize;
    UpdateLoadState(slot);
}

void TerrainScene::AddRegularReference(SceneObject* object)
{
    AddReference(RegularSlot(), object);
}

void TerrainScene::AddImpostorReference(SceneObject* object)
{
    if (HasImpostor())
        AddReference(ImpostorSlot(), object);
}

void TerrainScene::RemoveRegularReference(SceneObject* object, std::int64_t cacheSize, bool forceSceneRemove)
{
    RemoveReference(RegularSlot(), object, cacheSize, forceSceneRemove);
}

void TerrainScene::RemoveImpostorReference(SceneObject* object, std::int64_t cacheSize, bool forceSceneRemove)
{
    if (HasImpostor())
        RemoveReference(ImpostorSlot(), object, cacheSize, forceSceneRemove);
}

void TerrainScene::ClearSlot(Slot slot, bool forceSceneRemove)
{
    slot.references.clear();
    // A load still in flight keeps its flag: clearing it would let the same path load a second
    // time beside the first. The flag clears when that load has ended.
    if (!LoadInFlight(slot))
        slot.loadRequested = false;
    slot.unloadRequested = false;
    m_forceSceneRemove = forceSceneRemove;
}

void TerrainScene::RemoveAllReferences(bool forceSceneRemove)
{
    // Both lists are emptied before either slot is evaluated. With impostor holders still listed,
    // UnloadScene would keep the regular scene until its impostor is shown.
    ClearSlot(RegularSlot(), forceSceneRemove);
    ClearSlot(ImpostorSlot(), forceSceneRemove);
    UpdateLoadState(RegularSlot());
    UpdateLoadState(ImpostorSlot());
}

void TerrainScene::RemoveAllImpostorReferences(bool forceSceneRemove)
{
    ClearSlot(ImpostorSlot(), forceSceneRemove);
    UpdateLoadState(ImpostorSlot());
}

void TerrainScene::RemoveAllRegularReferences(bool forceSceneRemove)
{
    ClearSlot(RegularSlot(), forceSceneRemove);
    UpdateLoadState(RegularSlot());
}

void TerrainScene::UpdateWithCurrentData()
{
    // The regular slot goes first because the impostor's decisions read the regular state.
    UpdateLoadState(RegularSlot());
    UpdateLoadState(ImpostorSlot());
}

// --- State machine -----------------------------------------------------------------------------

void TerrainScene::UpdateLoadState(Slot slot)
{
    TerrainLoaderManager* manager = TerrainLoaderManager::GetInstanceWithoutCreation();
    const std::string& path = SlotPath(slot);
    // A slot without a path is never loaded.
    if (!manager || path.empty())
        return;
    // Pruning and syncing come before the switch, so the step is chosen from present facts. The
    // stored state starts as Loaded, for instance, and becomes Unloaded here when no such scene is
    // loaded.
    CheckForRelevance(slot.references);
    SyncLoadState(manager->Scenes().FindLoadedByPath(path), slot);
    const SceneHandle scene = manager->Scenes().FindLoadedByPath(path);
    switch (slot.state)
    {
    case LoadState::Unloaded:
        if (!slot.references.empty() && !scene.IsLoaded() &&
            (!slot.impostor || m_regularReferences.empty() || m_regularLoadState != LoadState::Loaded))
            LoadScene(slot);
        break;
    case LoadState::Cached:
        UpdateCached(slot, *manager, scene);
        break;
    case LoadState::Loaded:
        UpdateLoaded(slot, scene);
        break;
    }
    // The step may have changed the scene, so the state is read back from it. If a scene asked to
    // unload is still found with active roots, the state returns to Loaded, and the unload flag
    // stops a second request.
    SyncLoadState(manager->Scenes().FindLoadedByPath(path), slot);
}

void TerrainScene::UpdateCached(Slot slot, TerrainLoaderManager& /*manager*/, const SceneHandle& scene)
{
    if (slot.references.empty())
    {
        if (scene.IsLoaded() && m_forceSceneRemove)
            UnloadScene(scene, slot, false);
        return;
    }
    if (!scene.IsLoaded())
        return;
    // The impostor stays cached while the regular scene is shown in its place.
    if (slot.impostor && !m_regularReferences.empty() && m_regularLoadState == LoadState::Loaded)
        return;
    // Showing a cached scene only activates its roots, so it does not wait for the throttle.
    for (SceneObject* root : scene.RootObjects())
    {
        root->SetActive(true);
        if (auto* terrain = root->GetComponent<engine::Terrain>())
        {
            m_terrainObj = root;
            // The stand-in's coarse grid does not line up with its neighbours' samples, and the
            // record's flags are the regular scene's.
            if (!slot.impostor)
                CheckForStitching(*terrain, true);
        }
    }
    if (!slot.impostor && m_impostorLoadState == LoadState::Loaded)
        ReplaceImpostor();
    slot.state = LoadState::Loaded;
}

void TerrainScene::UpdateLoaded(Slot slot, const SceneHandle& scene)
{
    if (slot.references.empty() && scene.IsLoaded())
    {
        UnloadScene(scene, slot, false);
        if (slot.impostor)
            return;
        if (HasImpostor())
            UpdateLoadState(ImpostorSlot());
    }
    if (!slot.references.empty() && !slot.impostor && m_impostorLoadState == LoadState::Loaded)
        ReplaceImpostor();
}

void TerrainScene::SyncLoadState(const SceneHandle& scene, Slot slot)
{
    if (!scene.IsLoaded())
    {
        slot.state = LoadState::Unloaded;
        slot.unloadRequested = false;
        // A load that failed or was cancelled leaves the slot free to try again after the throttle.
        if (slot.loadOp.IsDone())
            slot.loadRequested = false;
        return;
    }
    // One list serves both slots and holds the roots of whichever scene was synced or placed last.
    m_rootObjects = scene.RootObjects();
    // One active root is enough for Loaded; Cached means that no root is active.
    if (AnyRootActive(m_rootObjects))
    {
        slot.state = LoadState::Loaded;
        slot.loadRequested = false;
        return;
    }
    // The stamp is taken only on entering Cached, so later syncs do not restart the cache time.
    if (slot.state != LoadState::Cached)
        if (TerrainLoaderManager* manager = TerrainLoaderManager::GetInstanceWithoutCreation())
            slot.cachedTimestamp = manager->Now();
    slot.state = LoadState::Cached;
    slot.loadRequested = false;
}

void TerrainScene::LoadScene(Slot slot)
{
    TerrainLoaderManager* manager = TerrainLoaderManager::GetInstanceWithoutCreation();
    const std::string& path = SlotPath(slot);
    // The flag covers the time until a sync sees the result, and the handle covers a running load
    // whose flag was reset. Either one stops a second load of the path.
    if (!manager || slot.loadRequested || LoadInFlight(slot))
        return;
    const std::int64_t now = manager->Now();
    // Loads and unloads share this stamp. With the last operation at 10000 ms and a threshold of
    // 100 ms, a call at 10050 returns and one at 10100 goes on.
    if (now < manager->m_lastTerrainLoadedTimeStamp + manager->m_terrainLoadingTresholdMS)
        return;
    // The callback holds the tile weakly, so a running load does not keep a discarded tile alive.
    // It captures the plain bool and not the slot, which is made of references into the tile.
    std::weak_ptr<TerrainScene> self = weak_from_this();
    const bool impostor = slot.impostor;
    asyncLoadOp = manager->Scenes().LoadAdditiveAsync(
        path,
        [self, impostor](SceneHandle scene)
        {
            if (auto tile = self.lock(); tile && scene.IsLoaded())
                tile->SceneLoadCompleted(impostor, scene);
        },
        manager);
    // The next load of either slot overwrites asyncLoadOp, so each slot keeps its own handle for
    // LoadInFlight.
    slot.loadOp = asyncLoadOp;
    manager->m_lastTerrainLoadedTimeStamp = now;
    manager->NoteSceneOperation(*this, impostor, true);
    slot.loadRequested = true;
}

// Depending on the tests below, the scene is left as it is, hidden as cached or really unloaded.
// `bypassTreshold` lifts only the throttle, not the caching test.
void TerrainScene::UnloadScene(const SceneHandle& scene, Slot slot, bool bypassTreshold)
{
    TerrainLoaderManager* manager = TerrainLoaderManager::GetInstanceWithoutCreation();
    if (!manager)
        return;
    const std::int64_t now = manager->Now();
    if (now < manager->m_lastTerrainLoadedTimeStamp + manager->m_terrainLoadingTresholdMS && !bypassTreshold)
        return;
    manager->m_lastTerrainLoadedTimeStamp = now;
    slot.loadRequested = false;
    // The regular scene stays until its impostor is there to take its place.
    if (!slot.impostor && HasImpostor() && !m_impostorReferences.empty() &&
        m_impostorLoadState != LoadState::Loaded)
    {
        UpdateLoadState(ImpostorSlot());
        return;
    }
    // At the default limit of 4294967296 bytes (4 GiB), a process at 3 GiB only hides the scene if
    // nothing forces removal and caching is allowed; at 5 GiB the scene is unloaded.
    if (manager->ReservedMemory() < m_loadCacheTreshold && !m_forceSceneRemove && manager->CachingAllowed())
    {
        // Inactive roots are what marks a scene as cached: SyncLoadState reads them back, and a
        // root left active would turn the state to Loaded again.
        for (SceneObject* root : scene.RootObjects())
            root->SetActive(false);
        slot.unloadRequested = false;
        slot.state = LoadState::Cached;
        slot.cachedTimestamp = now;
        manager->NoteSceneOperation(*this, slot.impostor, false);
        return;
    }
    // The unload is asynchronous, so further evaluations may come while it is pending; the flag
    // lets only the first one start it.
    if (!slot.unloadRequested && scene.IsLoaded())
    {
        manager->Scenes().UnloadAsync(scene.Path());
        slot.state = LoadState::Unloaded;
        slot.unloadRequested = true;
        if (!slot.impostor)
            ClearStitchedBorders(*this);
        manager->NoteSceneOperation(*this, slot.impostor, false);
    }
}

void TerrainScene::ReplaceImpostor()
{
    TerrainLoaderManager* manager = TerrainLoaderManager::GetInstanceWithoutCreation();
    if (!manager || !HasImpostor() || m_impostorLoadState != LoadState::Loaded)
        return;
    // Bypassing the throttle keeps the impostor from staying visible together with the regular
    // terrain. It may still end up cached instead of unloaded.
    UnloadScene(manager->Scenes().FindLoadedByPath(m_impostorScenePath), ImpostorSlot(), true);
}

void TerrainScene::CheckForRelevance(std::vector<Ref<SceneObject>>& references)
{
    for (std::size_t i = references.size(); i-- > 0;)
    {
        SceneObject* object = references[i].Get();
        // An object without a TerrainLoader counts for as long as it exists. One with a loader
        // must be active and the loader enabled, and in EditorSelected mode also selected.
        bool relevant = object != nullptr;
        if (object)
            if (auto* loader = object->GetComponent<TerrainLoader>())
                relevant = loader->Enabled() && object->ActiveInHierarchy() &&
                           loader->LoadMode() != LoadMode::Disabled &&
                           !(loader->LoadMode() == LoadMode::EditorSelected && !loader->m_isSelected);
        if (!relevant)
            references.erase(references.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void TerrainScene::CheckForStitching(engine::Terrain& terrain, bool shownAgain)
{
    // The seams are found from where the terrains stand: a loaded scene was placed on completion,
    // a cached one at every evaluation and origin shift.
    StitchShownTile(*this, terrain, shownAgain);
}

void TerrainScene::SceneLoadCompleted(bool impostor, const SceneHandle& scene)
{
    // The origin may have moved while the scene loaded: it is placed for the origin of now.
    if (TerrainLoaderManager* manager = TerrainLoaderManager::GetInstanceWithoutCreation())
    {
        m_currentOriginOffset = manager->GetOrigin();
        PlaceRoots(scene.Path());
    }
    engine::Terrain* terrain = nullptr;
    for (SceneObject* root : scene.RootObjects())
    {
        if (m_useFloatingPointFix && !root->GetComponent<FloatingPointFixMember>())
            root->AddComponent<FloatingPointFixMember>();
        terrain = root->GetComponent<engine::Terrain>();
        if (terrain && !impostor)
            m_terrainObj = root;
        root->SetActive(true);
    }
    if (impostor)
    {
        m_impostorLoadState = LoadState::Loaded;
        if (!m_regularReferences.empty() && m_regularLoadState == LoadState::Loaded)
            ReplaceImpostor();
        return;
    }
    m_regularLoadState = LoadState::Loaded;
    ReplaceImpostor();
    if (terrain)
        CheckForStitching(*terrain);
}

// --- Placement and names -----------------------------------------------------------------------

void TerrainScene::PlaceRoots(const std::string& path)
{
    TerrainLoaderManager* manager = TerrainLoaderManager::GetInstanceWithoutCreation();
    const SceneHandle scene = manager ? manager->Scenes().FindLoadedByPath(path) : SceneHandle();
    m_rootObjects = scene.RootObjects();
    // The math stays in double and is narrowed last, so far tiles keep their precision near the
    // origin. With centre (4500, 20, 1500), an edge of 1000 and an origin of (4000, 0, 0), the
    // roots go to (0, 20, 1000); y is not halved.
    const Vector3Double size = m_bounds.size();
    const Vector3Double corner =
        m_bounds.center() - m_currentOriginOffset - Vector3Double{size.x * 0.5, 0.0, size.z * 0.5};
    for (SceneObject* root : m_rootObjects)
        root->Node().SetPosition(static_cast<engine::Vector3>(corner));
}

// Works from the offset already stored in m_currentOriginOffset, so the caller sets that first.
void TerrainScene::ShiftLoadedTerrain()
{
    TerrainLoaderManager* manager = TerrainLoaderManager::GetInstanceWithoutCreation();
    if (!manager)
        return;
    const bool colliderOnly = TerrainLoaderManager::ColliderOnlyLoadingActive();
    auto shift = [&](const std::string& path, LoadState& state)
    {
        // A cached scene is moved too, because UpdateCached shows it again without placing it. A
        // state that claims a scene the manager does not have loaded is corrected to Unloaded
        // below.
        if (state != LoadState::Loaded && state != LoadState::Cached)
            return;
        if (manager->Scenes().FindLoadedByPath(path).IsLoaded())
            PlaceRoots(path);
        else
            state = LoadState::Unloaded;
    };
    shift(colliderOnly ? m_colliderScenePath : m_scenePath, m_regularLoadState);
    shift(m_impostorScenePath, m_impostorLoadState);
}

std::string TerrainScene::GetTerrainName(const std::string& path) const
{
    std::string name = path.empty() ? m_scenePath : path;
    // The last "Terrain" counts, so a folder containing the word does no harm:
    // "TerrainSet/Terrain_3_4-A.tile" gives "Terrain_3_4-A". Without the word the whole path
    // stays, less its extension.
    const std::size_t at = name.rfind("Terrain");
    if (at != std::string::npos)
        name = name.substr(at);
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos)
        name.erase(dot);
    return name;
}

bool TerrainScene::GetCoords(const std::string& fileName, int& xCoord, int& zCoord)
{
    // "Terrain_3_4-A" is cut to "Terrain_3_4". The text between the first and last underscore is
    // x, here 3, and the text after the last is z, here 4.
    const std::string head = fileName.substr(0, fileName.find('-'));
    xCoord = -99;
    zCoord = -99;
    const std::size_t first = head.find('_');
    const std::size_t last = head.rfind('_');
    auto parse = [](std::string_view text, int& out)
    {
        out = 0;
        int value = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (ec != std::errc() || end != text.data() + text.size() || text.empty())
            return false;
        out = value;
        return true;
    };
    const std::string_view view(head);
    // With a single underscore, as in "Terrain_3", there is no x: parsing an empty text sets it to
    // 0 and reports the failure, while z still becomes 3.
    const bool xOk = first != std::string::npos && last > first
                         ? parse(view.substr(first + 1, last - first - 1), xCoord)
                         : parse({}, xCoord);
    const bool zOk = last != std::string::npos ? parse(view.substr(last + 1), zCoord) : parse({}, zCoord);
    return xOk && zOk;
}

} // namespace Veldra
