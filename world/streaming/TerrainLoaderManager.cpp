/*
 * Decides which terrain tiles are wanted around a requesting object and carries this out through
 * references on the tiles. UpdateTerrainLoadState asks the evaluation set which tiles to visit,
 * compares each with the regular and impostor boxes, queues reference changes, sorts them nearest
 * first and applies them. Requests have no effect until m_runtimeInitialized is set, which
 * OnFirstActive does once there is a storage with tiles. Cache expiry, lookups and progress
 * tracking work on the same tile list, and the static methods reach it through one registered
 * instance.
 */
#include "world/streaming/TerrainLoaderManager.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/ProcessMemory.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/physics/Terrain.h"
#include "world/streaming/TerrainLoader.h"
#include "world/streaming/TerrainTileFile.h"
#include "world/streaming/VeldraLoadingScreen.h"

#include <algorithm>
#include <cmath>

namespace Veldra
{

using engine::SceneObject;

// The registered manager. It is filled by a lookup, by creation or by ClaimInstance, and
// OnDestroyed clears it.
engine::Ref<TerrainLoaderManager> TerrainLoaderManager::instance;

namespace
{
// Stands in for the tile list when there is no manager or storage, so callers can loop over a
// reference without a null check.
const std::vector<std::shared_ptr<TerrainScene>> kNoTiles;

float Length(const Vector3Double& v)
{
    return static_cast<float>(std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z));
}

float Distance(engine::Vector3 a, engine::Vector3 b)
{
    const engine::Vector3 d{a.x - b.x, a.y - b.y, a.z - b.z};
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}
} // namespace

TerrainLoaderManager::TerrainLoaderManager()
    : m_sceneViewOriginLoadingBounds(
          std::make_shared<BoundsDouble>(Vector3Double::zero(), Vector3Double{500, 500, 500})),
      m_sceneViewImpostorLoadingBounds(
          std::make_shared<BoundsDouble>(Vector3Double::zero(), Vector3Double{500, 500, 500})),
      m_sceneViewCameraLoadingBounds(
          std::make_shared<BoundsDouble>(Vector3Double::zero(), Vector3Double{500, 500, 500}))
{
    RegisterTerrainTileFormat();
}

TerrainLoaderManager::~TerrainLoaderManager() = default;

// --- Instance ----------------------------------------------------------------------------------

TerrainLoaderManager* TerrainLoaderManager::GetInstanceWithoutCreation()
{
    if (TerrainLoaderManager* known = instance.Get())
        return known;
    engine::Engine* engine = engine::Engine::Current();
    if (!engine)
        return nullptr;
    // The names are tried in this order. An object that lacks the component is passed over, and
    // the first one that has it is renamed and registered, so later calls return above without a
    // search.
    for (const char* name : {"Terrain Loader Manager", "Terrain Loader", "Terrain Loading"})
        if (SceneObject* object = engine->FindObject(name))
            if (auto* manager = object->GetComponent<TerrainLoaderManager>())
            {
                object->SetName("Terrain Loader Manager");
                instance = manager;
                return manager;
            }
    return nullptr;
}

TerrainLoaderManager* TerrainLoaderManager::Instance()
{
    if (TerrainLoaderManager* known = GetInstanceWithoutCreation())
        return known;
    engine::Engine* engine = engine::Engine::Current();
    if (!engine)
        return nullptr;
    // The parent object is shared by name: an existing one is reused and a new one is made only
    // when none is found.
    SceneObject* runtime = engine->FindObject("Veldra Runtime");
    if (!runtime)
        runtime = engine->CreateObject("Veldra Runtime");
    SceneObject* object = engine->CreateObject("Terrain Loader Manager", runtime);
    instance = object->AddComponent<TerrainLoaderManager>();
    return instance.Get();
}

bool TerrainLoaderManager::ClaimInstance()
{
    // The first manager to get here takes the free slot. A later one finds it occupied, asks for
    // its own destruction and returns false, on which OnFirstActive skips the whole set-up.
    if (!instance)
        instance = this;
    if (instance.Get() == this)
        return true;
    GetEngine().Destroy(this);
    return false;
}

const std::vector<std::shared_ptr<TerrainScene>>& TerrainLoaderManager::TerrainScenes()
{
    TerrainLoaderManager* manager = GetInstanceWithoutCreation();
    return manager && manager->m_terrainSceneStorage ? manager->m_terrainSceneStorage->m_terrainScenes
                                                     : kNoTiles;
}

bool TerrainLoaderManager::ColliderOnlyLoadingActive()
{
    TerrainLoaderManager* manager = GetInstanceWithoutCreation();
    return manager && manager->m_terrainSceneStorage && manager->m_terrainSceneStorage->m_colliderOnlyLoading;
}

bool TerrainLoaderManager::TerrainSceneStorageCreated()
{
    TerrainLoaderManager* manager = GetInstanceWithoutCreation();
    return manager && manager->m_terrainSceneStorage;
}

bool TerrainLoaderManager::HasDynamicLoadedTerrains()
{
    return TerrainSceneStorageCreated() && !TerrainScenes().empty();
}

// --- Properties --------------------------------------------------------------------------------

void TerrainLoaderManager::TerrainSceneStorage(std::shared_ptr<Veldra::TerrainSceneStorage> storage)
{
    if (storage == m_terrainSceneStorage)
        return;
    // This has to come before the swap: UnloadAll works on the current storage, so afterwards the
    // old tiles would keep their references.
    UnloadAll(true);
    m_terrainSceneStorage = std::move(storage);
    // Requests the tiles of the new storage at once, provided the manager is already initialized;
    // before that the call returns without effect.
    RefreshSceneViewLoadingRange();
}

void TerrainLoaderManager::ShowLocalTerrain(bool value)
{
    if (value == m_showLocalTerrain)
        return;
    m_showLocalTerrain = value;
    // With streamed tiles only hiding acts at once, by dropping the references. Showing again
    // loads nothing by itself; the tiles return when later requests evaluate them, since
    // EvaluateTile queues changes only while the flag is on.
    if (HasDynamicLoadedTerrains())
    {
        if (!value)
            UnloadAll(false);
        return;
    }
    // Without streamed tiles the terrains are children of the container. Each terrain object
    // itself stays active and only the objects below it are switched.
    for (const auto& child : TerrainGO()->Children())
        if (child->GetComponent<engine::Terrain>())
            for (const auto& grandChild : child->Children())
                grandChild->SetActive(value);
}

void TerrainLoaderManager::CenterSceneViewLoadingOn(Veldra::CenterSceneViewLoadingOn value)
{
    if (value == m_centerSceneViewLoadingOn)
        return;
    m_centerSceneViewLoadingOn = value;
    if (value == CenterSceneViewLoadingOn::SceneViewCamera)
        m_showOriginLoadingBounds = false;
}

SceneObject* TerrainLoaderManager::TerrainGO()
{
    // Looked up by name once and then remembered; the search and the possible creation repeat only
    // if the handle has become empty.
    if (!m_terrainGO)
    {
        SceneObject* found = GetEngine().FindObject("Veldra Terrains");
        m_terrainGO = found ? found : GetEngine().CreateObject("Veldra Terrains");
    }
    return m_terrainGO.Get();
}

// --- Evaluation --------------------------------------------------------------------------------

void TerrainLoaderManager::UpdateTerrainLoadState(const BoundsDouble* loadingBoundsRegular,
                                                  const BoundsDouble* loadingBoundsImpostor,
                                                  SceneObject* requestingObject, float minDistance,
                                                  float maxDistance, float minThresholdMS,
                                                  float maxThresholdMS)
{
    TerrainLoaderManager* self = GetInstanceWithoutCreation();
    if (!m_runtimeInitialized || !self || !self->m_terrainSceneStorage ||
        !self->m_terrainSceneStorage->m_terrainLoadingEnabled || m_assembliesAreReloading)
        return;
    // References are kept per object. Without a requester the manager's own object becomes the
    // holder, which is how the scene view refresh works.
    SceneObject& requester = requestingObject ? *requestingObject : Object();
    const std::int64_t now = Now();
    m_terrainSceneActionQueue.clear();

    Request request;
    request.regular = loadingBoundsRegular;
    request.impostor = loadingBoundsImpostor;
    const float regularLength = request.regular ? Length(request.regular->extents()) : 0.0f;
    const float impostorLength = request.impostor ? Length(request.impostor->extents()) : 0.0f;
    request.regularApplies = request.regular && regularLength > 0.0f;
    // A box with zero extents counts as not given. The impostor box must also be longer than the
    // regular one: extents of 500 on each axis give a length of about 866, so an impostor box of
    // that same size does not apply.
    request.impostorApplies = request.impostor && impostorLength > 0.0f && impostorLength > regularLength;
    request.refresh = {minDistance, maxDistance, minThresholdMS, maxThresholdMS};

    // Held here: a handler started by a change may replace the storage while this runs.
    const std::shared_ptr<Veldra::TerrainSceneStorage> storage = m_terrainSceneStorage;
    const auto& tiles = storage->m_terrainScenes;
    m_evaluationSet.Sync(tiles);
    // Height is left out here, as the grid works on the ground plane. The full box test follows in
    // EvaluateImpostor and EvaluateRegular, so a tile that is merely near in x and z costs a visit
    // but gains no reference.
    TerrainEvaluationSet::Area areas[2];
    std::size_t areaCount = 0;
    for (const auto& [box, applies] : {std::pair{request.regular, request.regularApplies},
                                       std::pair{request.impostor, request.impostorApplies}})
        if (applies)
        {
            const Vector3Double lo = box->min(), hi = box->max();
            areas[areaCount++] = {lo.x, lo.z, hi.x, hi.z};
        }
    // Far idle tiles would queue nothing; only the tiles near the boxes and the awake ones are
    // visited, in storage order as before, so equal distances still keep storage order.
    const std::vector<std::uint32_t> visit = m_evaluationSet.Collect(areas, areaCount);
    for (std::uint32_t position : visit)
    {
        const std::shared_ptr<TerrainScene>& tile = tiles[position];
        // A tile left unchanged by its last visit waits until the time EvaluateTile gave it. A
        // time of 0 makes it due at once.
        if (now < tile->m_nextUpdateTimestamp)
            continue;
        // A sleeping tile was last placed at the previous evaluation's origin, as if visited then.
        if (!m_evaluationSet.Awake(position))
            tile->m_currentOriginOffset = m_previousEvaluationOrigin;
        EvaluateTile(tile, request, requester, now);
    }
    // Stored only after the loop, because the sleeping tiles visited above need the origin of the
    // evaluation before this one.
    m_previousEvaluationOrigin = GetOrigin();
    SortActionQueue();
    // Changes are applied only after all tiles have been judged, so every decision above rests on
    // the states from before this request's own changes.
    ApplyQueue(requester);
    // If a handler swapped the storage meanwhile, the positions in the visit list belong to the
    // old tiles and must not put tiles of the new list to sleep.
    if (storage == m_terrainSceneStorage)
        m_evaluationSet.Retire(visit, [&](std::uint32_t position)
                               { return position < tiles.size() && IsIdle(*tiles[position]); });
}

bool TerrainLoaderManager::IsIdle(const TerrainScene& tile) const
{
    // A slot without a scene file is never loaded, whatever state it claims.
    const std::string& regularPath = ColliderOnlyLoadingActive() ? tile.m_colliderScenePath : tile.m_scenePath;
    // Cached scenes and scenes on their way count as busy. Without that a far tile with a cached
    // scene would fall asleep, and the evaluations would no longer reach it to notice that its
    // cache time has run out.
    return tile.m_regularReferences.empty() && tile.m_impostorReferences.empty() &&
           (tile.m_regularLoadState == LoadState::Unloaded || regularPath.empty()) &&
           (tile.m_impostorLoadState == LoadState::Unloaded || tile.m_impostorScenePath.empty());
}

void TerrainLoaderManager::WakeTile(const TerrainScene& tile)
{
    // Needed for a tile that gains a reference while asleep and far from the boxes: evaluations
    // would otherwise pass it by and never take the reference back.
    m_evaluationSet.Wake(tile);
}

void TerrainLoaderManager::EvaluateTile(const std::shared_ptr<TerrainScene>& tile, const Request& request,
                                        SceneObject& requester, std::int64_t now)
{
    // The requester's node is in the shifted frame, so the tile centre is brought there too: a
    // centre at x = 10000 with an offset of 8000 becomes 2000. The offset is the one stored at the
    // previous visit; the current origin replaces it only after the distance is taken.
    const engine::Vector3 tileCentre =
        static_cast<engine::Vector3>(tile->m_bounds.center() - tile->m_currentOriginOffset);
    const float distance = Distance(requester.Node().Position(), tileCentre);
    tile->m_currentOriginOffset = GetOrigin();

    bool changed = false;
    // While local terrain is hidden nothing is queued, but loaded terrain is still shifted and the
    // next visit is still scheduled.
    if (m_showLocalTerrain)
    {
        // Runs even when the impostor box does not apply, so that a reference the requester still
        // holds is dropped. A regular box that does not apply leaves regular references untouched.
        // Both entries of a tile share one distance, so the impostor change, queued first, is also
        // applied first.
        EvaluateImpostor(tile, request.impostor, request.impostorApplies, requester, distance, now, changed);
        if (request.regularApplies)
            EvaluateRegular(tile, *request.regular, requester, distance, now, changed);
    }
    tile->ShiftLoadedTerrain();

    // A tile with a queued change is due again at the next request, so its progress is followed
    // closely. An unchanged one waits longer the farther it is from the regular box.
    if (!changed)
    {
        const engine::Vector3 boxCentre =
            request.regular ? static_cast<engine::Vector3>(request.regular->center()) : engine::Vector3{};
        // Both centres are used as they are, without the origin offset, so this is not the
        // distance computed above. Without a regular box it is measured from the zero point.
        const float d = Distance(boxCentre, static_cast<engine::Vector3>(tile->m_bounds.center()));
        const auto [minDistance, maxDistance, minMS, maxMS] = request.refresh;
        // Equal limits would divide by zero, so they select the shortest wait. With limits of 100
        // and 2000, a distance of 1050 gives t = 0.5, and times of 100 and 5000 then give 2550 ms.
        const float t = maxDistance == minDistance
                            ? 0.0f
                            : std::clamp((d - minDistance) / (maxDistance - minDistance), 0.0f, 1.0f);
        const float ms = minMS + (maxMS - minMS) * t;
        // The spread keeps tiles at equal distances from coming due in the same frame.
        tile->m_nextUpdateTimestamp =
            now + static_cast<std::int64_t>(ms) + GetEngine().Random().RangeInt(10, 50);
    }
    else
        tile->m_nextUpdateTimestamp = 0;
}

void TerrainLoaderManager::EvaluateImpostor(const std::shared_ptr<TerrainScene>& tile,
                                            const BoundsDouble* impostor, bool applies,
                                            SceneObject& requester, float distance, std::int64_t now,
                                            bool& changed)
{
    const bool held = tile->HasImpostorReference(&requester);
    // Without a valid box only the requester's own reference is taken back; the tile's load state
    // and cache time are not looked at.
    if (!applies)
    {
        if (held)
        {
            AddToTerrainSceneActionQueue(tile, ReferenceChange::RemoveImpostorReference, distance, false);
            changed = true;
        }
        return;
    }
    const bool inside = tile->m_bounds.Intersects(static_cast<engine::Bounds>(*impostor));
    // Collider-only loading has no use for impostors, so a tile inside the box goes on to the
    // removal below as if it were outside.
    if (inside && !ColliderOnlyLoadingActive())
    {
        // A held reference normally needs nothing more. It is queued again when the slot is
        // Unloaded, because the requester then holds a tile without a scene.
        if (!held || tile->m_impostorLoadState == LoadState::Unloaded)
        {
            AddToTerrainSceneActionQueue(tile, ReferenceChange::AddImpostorReference, distance, false);
            // Set while queueing, so the tile already has the flag when ApplyQueue adds the
            // reference.
            tile->m_useFloatingPointFix = m_terrainSceneStorage->m_useFloatingPointFix;
            changed = true;
        }
        return;
    }
    // A loaded impostor is queued for removal even if this requester does not hold it. The tile
    // then counts as changed and is due again at the next request.
    if (held || tile->m_impostorLoadState == LoadState::Loaded)
    {
        AddToTerrainSceneActionQueue(tile, ReferenceChange::RemoveImpostorReference, distance, false);
        changed = true;
    }
    // Expiry alone does not mark the tile as changed, so it keeps its normal wait. The forced flag
    // keeps the removal from putting the scene back into the cache.
    if (Expired(tile->m_impostorLoadState, tile->m_impostorCachedTimestamp, now))
        AddToTerrainSceneActionQueue(tile, ReferenceChange::RemoveImpostorReference, distance, true);
}

void TerrainLoaderManager::EvaluateRegular(const std::shared_ptr<TerrainScene>& tile,
                                           const BoundsDouble& regular, SceneObject& requester,
                                           float distance, std::int64_t now, bool& changed)
{
    const bool held = tile->HasRegularReference(&requester);
    // The rules match those for impostors with two differences: the caller has already checked
    // that the box applies, and collider-only loading makes no exception, as the regular slot then
    // carries the collider scene.
    if (tile->m_bounds.Intersects(static_cast<engine::Bounds>(regular)))
    {
        if (!held || tile->m_regularLoadState == LoadState::Unloaded)
        {
            AddToTerrainSceneActionQueue(tile, ReferenceChange::AddRegularReference, distance, false);
            tile->m_useFloatingPointFix = m_terrainSceneStorage->m_useFloatingPointFix;
            changed = true;
        }
        return;
    }
    // As with impostors, a loaded scene outside the box is queued whether or not this requester
    // holds it.
    if (held || tile->m_regularLoadState == LoadState::Loaded)
    {
        AddToTerrainSceneActionQueue(tile, ReferenceChange::RemoveRegularReference, distance, false);
        changed = true;
    }
    if (Expired(tile->m_regularLoadState, tile->m_regularCachedTimestamp, now))
        AddToTerrainSceneActionQueue(tile, ReferenceChange::RemoveRegularReference, distance, true);
}

bool TerrainLoaderManager::Expired(LoadState state, std::int64_t cachedTimestamp, std::int64_t now) const
{
    // A scene cached at 1000 with a keep-alive time of 500 is still valid at 1500 and expires from
    // 1501. With caching switched off, a cached scene has expired at once.
    return state == LoadState::Cached && (!CachingAllowed() || cachedTimestamp + m_cacheKeepAliveTime < now);
}

void TerrainLoaderManager::AddToTerrainSceneActionQueue(const std::shared_ptr<TerrainScene>& tile,
                                                        ReferenceChange change, float distance, bool forced)
{
    // Appended here and sorted once per evaluation (SortActionQueue): the same order as inserting
    // each entry before the first farther one, without moving the queue for every entry.
    m_terrainSceneActionQueue.push_back({tile, change, forced, distance});
}

// Puts the changes of the nearest tiles first, so what is close to the requester is handled before
// the distant tiles. Additions and removals share this one order.
void TerrainLoaderManager::SortActionQueue()
{
    // Stable: equal distances keep the order they were queued in.
    std::stable_sort(m_terrainSceneActionQueue.begin(), m_terrainSceneActionQueue.end(),
                     [](const TerrainSceneActionQueueEntry& a, const TerrainSceneActionQueueEntry& b)
                     { return a.m_distance < b.m_distance; });
}

void TerrainLoaderManager::ApplyQueue(SceneObject& requester)
{
    // A tile's change may raise events whose handlers start another evaluation; work on a copy.
    const std::vector<TerrainSceneActionQueueEntry> queue = m_terrainSceneActionQueue;
    // A tile reads a limit of 0 as "keep yours", so a zero limit would still cache under the tile's
    // own 4 GiB; a manager limit of 0 means no caching, so those removals are forced.
    const bool noCache = m_cacheMemoryThreshold <= 0;
    for (const TerrainSceneActionQueueEntry& e : queue)
        switch (e.m_referenceChange)
        {
        case ReferenceChange::AddImpostorReference:
            e.m_terrainScene->AddImpostorReference(&requester);
            break;
        case ReferenceChange::AddRegularReference:
            e.m_terrainScene->AddRegularReference(&requester);
            break;
        // An unforced removal passes the manager's memory limit along and leaves it to the tile
        // whether the scene is cached. Expired entries arrive here with the forced flag set.
        case ReferenceChange::RemoveImpostorReference:
            e.m_terrainScene->RemoveImpostorReference(&requester, m_cacheMemoryThreshold,
                                                      e.m_forced || noCache);
            break;
        case ReferenceChange::RemoveRegularReference:
            e.m_terrainScene->RemoveRegularReference(&requester, m_cacheMemoryThreshold,
                                                     e.m_forced || noCache);
            break;
        }
}

void TerrainLoaderManager::RefreshSceneViewLoadingRange()
{
    // The regular box depends on the centring choice, while the impostor box is the same for both.
    const BoundsDouble& box = m_centerSceneViewLoadingOn == CenterSceneViewLoadingOn::SceneViewCamera
                                  ? *m_sceneViewCameraLoadingBounds
                                  : *m_sceneViewOriginLoadingBounds;
    // With all four refresh values at zero, unchanged tiles wait only for the random spread. The
    // null requester makes the manager's own object the holder of the references.
    UpdateTerrainLoadState(&box, m_sceneViewImpostorLoadingBounds.get(), nullptr, 0, 0, 0, 0);
}

void TerrainLoaderManager::RefreshTerrainsWithCurrentData()
{
    for (const auto& tile : TerrainScenes())
        tile->UpdateWithCurrentData();
}

void TerrainLoaderManager::UnloadAll(bool forceUnload)
{
    // The storage setter gets here with no storage when the first one is assigned.
    if (!m_terrainSceneStorage)
        return;
    for (const auto& tile : m_terrainSceneStorage->m_terrainScenes)
    {
        tile->RemoveAllReferences(forceUnload);
        // Without this reset a tile could sit out the rest of its old wait before the next request
        // is allowed to load it again.
        tile->m_nextUpdateTimestamp = 0;
    }
}

void TerrainLoaderManager::UnloadAllImpostors(bool forceUnload)
{
    if (!m_terrainSceneStorage)
        return;
    for (const auto& tile : m_terrainSceneStorage->m_terrainScenes)
    {
        tile->RemoveAllImpostorReferences(forceUnload);
        // Cleared for the same reason as in UnloadAll, so impostors can be requested again without
        // delay.
        tile->m_nextUpdateTimestamp = 0;
    }
}

void TerrainLoaderManager::EmptyCache()
{
    if (!m_terrainSceneStorage)
        return;
    // A tile with a regular reference is in use and is left alone, as the forced call is not
    // limited to cached scenes.
    for (const auto& tile : m_terrainSceneStorage->m_terrainScenes)
        if (tile->m_regularReferences.empty())
            tile->RemoveAllReferences(true);
}

void TerrainLoaderManager::UpdateCaching()
{
    // Expires cached scenes without any request, across the whole list and not just the visited
    // tiles. One clock reading serves all tiles, so they are judged at the same moment.
    const std::int64_t now = Now();
    for (const auto& tile : TerrainScenes())
    {
        if (Expired(tile->m_impostorLoadState, tile->m_impostorCachedTimestamp, now))
            tile->RemoveAllImpostorReferences(true);
        if (Expired(tile->m_regularLoadState, tile->m_regularCachedTimestamp, now))
            tile->RemoveAllReferences(true);
    }
}

bool TerrainLoaderManager::CachingAllowed() const
{
    // The game always plays; the editor setting never applies.
    return m_cacheInRuntime;
}

void TerrainLoaderManager::ResetTimestamps()
{
    // Makes every tile due at the next request. A cached scene now has a stamp of 0, so it counts
    // as expired once the clock is past the keep-alive time.
    for (const auto& tile : TerrainScenes())
        tile->m_nextUpdateTimestamp = tile->m_regularCachedTimestamp = tile->m_impostorCachedTimestamp = 0;
}

// --- Lookups -----------------------------------------------------------------------------------

const TerrainTileGrid& TerrainLoaderManager::TileGrid() const
{
    // The list may have changed since the last evaluation, so the grid is brought up to date
    // before it is handed out. The evaluation set is the one requests use: a changed list wakes
    // all tiles here, and they stay awake until the next evaluation visits them.
    m_evaluationSet.Sync(m_terrainSceneStorage ? m_terrainSceneStorage->m_terrainScenes : kNoTiles);
    return m_evaluationSet.Grid();
}

std::shared_ptr<TerrainScene>
TerrainLoaderManager::GetTerrainSceneAtPosition(const Vector3Double& center) const
{
    // The x and z coordinates drive the lookup, and the predicate then checks the tile's full box,
    // height included. The position must be in unshifted world space like the boxes.
    return FirstTileAt(center.x, center.z,
                       [&](const TerrainScene& tile) { return tile.m_bounds.Contains(center); });
}

std::shared_ptr<TerrainScene>
TerrainLoaderManager::TryGetNeighbor(const std::shared_ptr<TerrainScene>& terrainScene,
                                     StitchDirection direction) const
{
    int x = 0, z = 0;
    // Neighbours are found by name, not by their boxes: the grid coordinates are read from the
    // tile's own name, and a name without them has no neighbour.
    if (!terrainScene || !TerrainScene::GetCoords(terrainScene->GetTerrainName(), x, z))
        return nullptr;
    // North raises z and East raises x.
    switch (direction)
    {
    case StitchDirection::North:
        ++z;
        break;
    case StitchDirection::South:
        --z;
        break;
    case StitchDirection::West:
        --x;
        break;
    case StitchDirection::East:
        ++x;
        break;
    }
    // The northern neighbour of tile 3, 5 is searched as "_3_6-". The leading underscore and the
    // closing dash keep it from matching longer numbers such as "_13_6-" or "_3_61-".
    const std::string search = "_" + std::to_string(x) + "_" + std::to_string(z) + "-";
    // If several names match, the first in storage order is returned.
    for (const auto& tile : TerrainScenes())
        if (tile->GetTerrainName().find(search) != std::string::npos)
            return tile;
    return nullptr;
}

double TerrainLoaderManager::GetLoadingRange() const
{
    // Only the extent along x is read, so the result describes the whole box only if its sides are
    // equal.
    return m_sceneViewOriginLoadingBounds->extents().x;
}

double TerrainLoaderManager::GetImpostorLoadingRange() const
{
    return m_sceneViewImpostorLoadingBounds->extents().x;
}

engine::Vector3 TerrainLoaderManager::GetLoadingSize() const
{
    return static_cast<engine::Vector3>(m_sceneViewOriginLoadingBounds->size());
}

engine::Vector3 TerrainLoaderManager::GetImpostorLoadingSize() const
{
    return static_cast<engine::Vector3>(m_sceneViewImpostorLoadingBounds->size());
}

Vector3Double TerrainLoaderManager::GetLoadingCenter() const
{
    // Must follow the same choice as RefreshSceneViewLoadingRange, so that the reported centre is
    // that of the box being requested.
    return m_centerSceneViewLoadingOn == CenterSceneViewLoadingOn::SceneViewCamera
               ? m_sceneViewCameraLoadingBounds->center()
               : m_sceneViewOriginLoadingBounds->center();
}

// The range is 0.95 of the tile size: 1000 gives 950. A size of 30 gives 28.5, which goes to the
// even 28.
double TerrainLoaderManager::GetDefaultLoadingRangeForTilesize(int tileSize)
{
    // nearbyint rounds half to even in the default rounding mode.
    return static_cast<double>(std::nearbyint(static_cast<float>(tileSize) * 1.9f * 0.5f));
}

void TerrainLoaderManager::SwitchToWorldMap()
{
    // The map to be shown is switched on before the other is switched off; SwitchToLocalMap keeps
    // the same order.
    ShowWorldMapTerrain(true);
    ShowLocalTerrain(false);
}

void TerrainLoaderManager::SwitchToLocalMap(bool /*useInternalLoadingBounds*/)
{
    ShowLocalTerrain(true);
    ShowWorldMapTerrain(false);
}

// --- Seams -------------------------------------------------------------------------------------

std::int64_t TerrainLoaderManager::Now() const
{
    // Times are in milliseconds. Stored stamps are compared with later readings, so the source
    // should not be exchanged while tiles still carry stamps from the old one.
    return m_timeSource ? m_timeSource() : GetEngine().WallMilliseconds();
}

std::int64_t TerrainLoaderManager::ReservedMemory() const
{
    // Given in bytes: the reader's value if one is set, otherwise the resident memory of the
    // process.
    return m_memoryReader ? m_memoryReader()
                          : static_cast<std::int64_t>(engine::ProcessMemory::ResidentBytes());
}

engine::SceneManager& TerrainLoaderManager::Scenes() const
{
    return GetEngine().Scenes();
}

void TerrainLoaderManager::NoteSceneOperation(const TerrainScene& tile, bool impostor, bool load)
{
    // Counted even when no events are recorded.
    ++m_sceneOperations;
    if (!m_recordEvents)
        return;
    // In collider-only loading the collider scene is named whichever slot is reported.
    const std::string& path = ColliderOnlyLoadingActive() ? tile.m_colliderScenePath
                              : impostor                  ? tile.m_impostorScenePath
                                                          : tile.m_scenePath;
    // The tile has to store its new state before calling this, since an unload is recorded as
    // "cache" only if the state already reads Cached.
    const LoadState state = impostor ? tile.m_impostorLoadState : tile.m_regularLoadState;
    const char* what = load ? "load" : state == LoadState::Cached ? "cache" : "unload";
    m_tileEvents.push_back(std::to_string(Now()) + " " + what + " " + tile.GetTerrainName(path));
}

// --- Lifecycle ---------------------------------------------------------------------------------

void TerrainLoaderManager::OnEnabled()
{
    // The result can be ignored here: a duplicate has already asked for its destruction, and
    // OnFirstActive checks again before any set-up.
    ClaimInstance();
    m_assembliesAreReloading = false;
}

void TerrainLoaderManager::OnFirstActive()
{
    if (!ClaimInstance() || !HasDynamicLoadedTerrains())
        return;
    LookUpLoadingScreen();
    if (ColliderOnlyLoadingActive())
        DeactivateRuntimeObjects();
    // Drops references the tiles may already carry, so that the first progress count is based on
    // the requests made below.
    UnloadAll(false);
    // Must be set before StartTrackingProgress, because UpdateTerrainLoadState would ignore the
    // first requests made there.
    m_runtimeInitialized = true;
    // The screen is activated before tracking raises its start event.
    if (VeldraLoadingScreen* screen = m_loadingScreen.Get())
        screen->Object().SetActive(true);
    StartTrackingProgress();
}

void TerrainLoaderManager::DeactivateRuntimeObjects()
{
    // Needs a storage, which the collider-only check in OnFirstActive has confirmed. Each object
    // name is paired with its switch in the storage, and objects that are not found are skipped.
    const Veldra::TerrainSceneStorage& s = *m_terrainSceneStorage;
    const std::pair<const char*, bool> objects[] = {{"Veldra Player", s.m_deactivateRuntimePlayer},
                                                    {"Veldra Lighting", s.m_deactivateRuntimeLighting},
                                                    {"Veldra Audio", s.m_deactivateRuntimeAudio},
                                                    {"Veldra Weather", s.m_deactivateRuntimeWeather},
                                                    {"Veldra Water", s.m_deactivateRuntimeWater},
                                                    {"Screen Shotter", s.m_deactivateRuntimeScreenShotter}};
    for (const auto& [name, deactivate] : objects)
        if (deactivate)
            if (SceneObject* object = GetEngine().FindObject(name))
                object->SetActive(false);
}

void TerrainLoaderManager::OnFrame()
{
    // TrackProgress clears this flag itself when everything is loaded, when nothing is referenced
    // or on a time-out, which ends the work done per frame.
    if (m_progressTrackingRunning)
        TrackProgress();
}

void TerrainLoaderManager::OnDisabled()
{
    m_assembliesAreReloading = false;
}

void TerrainLoaderManager::OnDestroyed()
{
    // A duplicate removed by ClaimInstance also ends up here and must not clear the handle of the
    // manager in use.
    if (instance.Get() == this)
        instance.Reset();
}

void TerrainLoaderManager::OnQuit()
{
    UnloadAll(false);
}

} // namespace Veldra
