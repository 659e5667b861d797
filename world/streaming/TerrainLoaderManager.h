#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "world/streaming/BoundsDouble.h"
#include "world/streaming/LoadProgressEvent.h"
#include "world/streaming/TerrainEvaluationSet.h"
#include "world/streaming/TerrainScene.h"
#include "world/streaming/TerrainSceneStorage.h"
#include "world/streaming/origin/EnrolledMember.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine
{
class ParticleSystem;
class SceneManager;
class Terrain;
} // namespace engine

namespace Veldra
{

class FloatingPointFixMember;
class VeldraLoadingScreen;

enum class CacheSizePreset : std::int32_t
{
    _Off = 0,
    _1GB = 1,
    _2GB = 2,
    _3GB = 3,
    _4GB = 4,
    _5GB = 5,
    _6GB = 6,
    _7GB = 7,
    _8GB = 8,
    Custom = 9,
};

enum class CenterSceneViewLoadingOn : std::int32_t
{
    SceneViewCamera = 0,
    WorldOrigin = 1,
};

enum class StitchDirection : std::int32_t
{
    North = 0,
    South = 1,
    West = 2,
    East = 3,
};

/// The one component that owns the streamed world. Each request (from a terrain loader, or its
/// own around the world origin) becomes reference changes on the tiles, nearest first; the tiles'
/// state machines load, cache and unload their scenes under one shared throttle. It also tracks
/// load progress at start-up and offers lookups over the tiles. Main thread only.
class TerrainLoaderManager : public engine::Component
{
public:
    using LoadProgressStartedCallback = std::function<void()>;
    using LoadProgressUpdatedCallback = std::function<void(float)>;
    using LoadProgressEndedCallback = std::function<void()>;
    using LoadProgressTimeOutCallback =
        std::function<void(const std::vector<std::shared_ptr<TerrainScene>>&)>;

    TerrainLoaderManager();
    ~TerrainLoaderManager() override;

    BoundsDoubleRef m_sceneViewOriginLoadingBounds;
    BoundsDoubleRef m_sceneViewImpostorLoadingBounds;
    BoundsDoubleRef m_sceneViewCameraLoadingBounds;
    Veldra::CenterSceneViewLoadingOn m_centerSceneViewLoadingOn = CenterSceneViewLoadingOn::WorldOrigin;
    /// Objects moved with every shift of the origin (FloatingPointFixMember enrols them).
    std::vector<EnrolledMember> m_allFloatingPointFixMembers;
    /// World-space particle systems whose live particles move with every shift.
    std::vector<engine::Ref<engine::ParticleSystem>> m_allWorldSpaceParticleSystems;
    engine::Ref<VeldraLoadingScreen> m_loadingScreen;
    bool m_assembliesAreReloading = false;
    int m_originTargetTileX = 0;
    int m_originTargetTileZ = 0;
    bool m_showOriginLoadingBounds = false;
    bool m_showOriginTerrainBoxes = false;
    CacheSizePreset m_cacheMemoryThresholdPreset = CacheSizePreset::_4GB;
    /// Bytes of process memory below which an unneeded scene is cached.
    std::int64_t m_cacheMemoryThreshold = 4294967296LL;
    /// Milliseconds a cached scene is kept.
    std::int64_t m_cacheKeepAliveTime = 300000;
    bool m_cacheInRuntime = true;
    bool m_cacheInEditor = true;
    /// Least milliseconds between two scene loads or unloads, across all tiles.
    std::int32_t m_terrainLoadingTresholdMS = 100;
    std::int64_t m_lastTerrainLoadedTimeStamp = 0;
    std::int64_t m_trackLoadingProgressTimeOut = 10000;
    std::vector<TerrainSceneActionQueueEntry> m_terrainSceneActionQueue;
    std::shared_ptr<Veldra::TerrainSceneStorage> m_terrainSceneStorage;
    engine::Ref<engine::SceneObject> m_terrainGO;
    bool m_showWorldMapTerrain = false;
    bool m_showLocalTerrain = true;
    bool m_runtimeInitialized = false;
    std::string m_lastUsedGUID;
    bool m_progressTrackingRunning = false;
    std::int64_t m_lastLoadingProgressTimeStamp = 0;
    float m_lastTrackedProgressValue = 0.0f;
    LoadProgressEvent<> OnLoadProgressStarted;
    LoadProgressEvent<float> OnLoadProgressUpdated;
    LoadProgressEvent<> OnLoadProgressEnded;
    LoadProgressEvent<const std::vector<std::shared_ptr<TerrainScene>>&> OnLoadProgressTimeOut;

    /// The single manager; found by name or created when none is known.
    static TerrainLoaderManager* Instance();
    /// As Instance, but never creates one.
    static TerrainLoaderManager* GetInstanceWithoutCreation();
    static const std::vector<std::shared_ptr<TerrainScene>>& TerrainScenes();
    static bool ColliderOnlyLoadingActive();
    static bool TerrainSceneStorageCreated();
    /// A manager with a storage that holds at least one tile.
    static bool HasDynamicLoadedTerrains();

    const std::shared_ptr<Veldra::TerrainSceneStorage>& TerrainSceneStorage() const
    {
        return m_terrainSceneStorage;
    }
    /// A different storage first unloads everything of the old one.
    void TerrainSceneStorage(std::shared_ptr<Veldra::TerrainSceneStorage> storage);
    bool ShowLocalTerrain() const { return m_showLocalTerrain; }
    void ShowLocalTerrain(bool value);
    bool ShowWorldMapTerrain() const { return m_showWorldMapTerrain; }
    void ShowWorldMapTerrain(bool value) { m_showWorldMapTerrain = value; }
    Veldra::CenterSceneViewLoadingOn CenterSceneViewLoadingOn() const { return m_centerSceneViewLoadingOn; }
    void CenterSceneViewLoadingOn(Veldra::CenterSceneViewLoadingOn value);
    /// The parent of the local terrains ("Veldra Terrains"), created if missing.
    engine::SceneObject* TerrainGO();

    /// One evaluation for one requester (null: this manager's object). Boxes are in unshifted
    /// world space; a null impostor box means none.
    void UpdateTerrainLoadState(const BoundsDouble* loadingBoundsRegular,
                                const BoundsDouble* loadingBoundsImpostor,
                                engine::SceneObject* requestingObject, float minDistance, float maxDistance,
                                float minThresholdMS, float maxThresholdMS);
    void RefreshSceneViewLoadingRange();
    void RefreshTerrainsWithCurrentData();
    void UnloadAll(bool forceUnload);
    void UnloadAllImpostors(bool forceUnload);
    void EmptyCache();
    void UpdateCaching();
    bool CachingAllowed() const;
    void ResetTimestamps();
    std::shared_ptr<TerrainScene> GetTerrainSceneAtPosition(const Vector3Double& center) const;
    std::shared_ptr<TerrainScene> TryGetNeighbor(const std::shared_ptr<TerrainScene>& terrainScene,
                                                 StitchDirection direction) const;
    double GetLoadingRange() const;
    double GetImpostorLoadingRange() const;
    engine::Vector3 GetLoadingSize() const;
    engine::Vector3 GetImpostorLoadingSize() const;
    Vector3Double GetLoadingCenter() const;
    /// round-half-to-even(tileSize x 1.9 x 0.5), computed in floats.
    static double GetDefaultLoadingRangeForTilesize(int tileSize);
    void SwitchToWorldMap();
    void SwitchToLocalMap(bool useInternalLoadingBounds);
    void ResetStorage() { m_terrainSceneStorage.reset(); }
    void Reset() {}
    void SetLoadingRange() {}
    void LoadStorageData() {}
    void SaveStorageData() {}
    /// The world origin (the origin box's centre), each component rounded to a float: unshifted
    /// world position = engine position + GetOrigin().
    Vector3Double GetOrigin() const;
    /// Moves the world so that `newOrigin` (unshifted, x and z) becomes the engine's origin: every
    /// enrolled object and world-space particle by the difference, then every loaded tile placed
    /// anew and the tiles around the new origin evaluated. Also shifts when the origin is unchanged.
    void SetOrigin(const Vector3Double& newOrigin);
    /// Moves the origin to the centre of the tile whose path names "Terrain_{tileX}_{tileZ}"
    /// (-99: `m_originTargetTileX` / `m_originTargetTileZ`); warns and keeps the origin when none does.
    void SetOriginByTargetTile(int tileX, int tileZ);

    /// Follows the loading screen once, also among inactive objects.
    void LookUpLoadingScreen();
    void StartTrackingProgress();

    // --- Engine and test seams --------------------------------------------------------------
    /// Wall-clock milliseconds of the engine clock (or of the time source set for tests).
    std::int64_t Now() const;
    void SetTimeSource(std::function<std::int64_t()> source) { m_timeSource = std::move(source); }
    /// Bytes of memory the process holds, for the cache policy (or the reader set for tests).
    std::int64_t ReservedMemory() const;
    void SetMemoryReader(std::function<std::int64_t()> reader) { m_memoryReader = std::move(reader); }
    engine::SceneManager& Scenes() const;
    /// Every load, cache and unload the tiles start, one line each ("load Terrain_0_0-Regular"),
    /// in order; kept only while recording is on.
    void RecordTileEvents(bool on) { m_recordEvents = on; }
    const std::vector<std::string>& TileEvents() const { return m_tileEvents; }
    /// Called by the tiles for each scene operation they start.
    void NoteSceneOperation(const TerrainScene& tile, bool impostor, bool load);
    /// Scene operations started so far, and loads started while the same path was in flight.
    int SceneOperations() const { return m_sceneOperations; }
    /// Called by a tile that gained a reference: evaluations visit it until it is idle again.
    void WakeTile(const TerrainScene& tile);
    /// The grid over the tiles' rectangles, following the storage's tile list.
    const TerrainTileGrid& TileGrid() const;
    /// The first tile in storage order whose rectangle may hold (x, z) and that `accept` takes.
    template <typename Accept>
    std::shared_ptr<TerrainScene> FirstTileAt(double x, double z, Accept&& accept) const
    {
        std::vector<std::uint32_t> candidates;
        TileGrid().Query(x, z, x, z, candidates);
        for (std::uint32_t position : candidates)
            if (const auto& tile = m_terrainSceneStorage->m_terrainScenes[position]; accept(*tile))
                return tile;
        return nullptr;
    }

protected:
    void OnEnabled() override;
    void OnFirstActive() override;
    void OnFrame() override;
    void OnDisabled() override;
    void OnDestroyed() override;
    void OnQuit() override;

private:
    bool ClaimInstance();
    /// One requester's boxes and refresh settings, as one evaluation reads them.
    struct Request
    {
        const BoundsDouble* regular = nullptr;
        const BoundsDouble* impostor = nullptr;
        bool regularApplies = false;
        bool impostorApplies = false;
        std::array<float, 4> refresh{}; ///< min distance, max distance, min ms, max ms
    };
    void EvaluateTile(const std::shared_ptr<TerrainScene>& tile, const Request& request,
                      engine::SceneObject& requester, std::int64_t now);
    /// No references and nothing loaded, cached or loading: an evaluation would queue nothing.
    bool IsIdle(const TerrainScene& tile) const;
    void EvaluateImpostor(const std::shared_ptr<TerrainScene>& tile, const BoundsDouble* impostor,
                          bool applies, engine::SceneObject& requester, float distance, std::int64_t now,
                          bool& changed);
    void EvaluateRegular(const std::shared_ptr<TerrainScene>& tile, const BoundsDouble& regular,
                         engine::SceneObject& requester, float distance, std::int64_t now, bool& changed);
    void AddToTerrainSceneActionQueue(const std::shared_ptr<TerrainScene>& tile, ReferenceChange change,
                                      float distance, bool forced);
    void SortActionQueue();
    void ApplyQueue(engine::SceneObject& requester);
    bool Expired(LoadState state, std::int64_t cachedTimestamp, std::int64_t now) const;
    void TrackProgress();
    void DeactivateRuntimeObjects();
    /// Places every loaded or cached tile for the current origin.
    void PlaceLoadedTiles();
    /// Whether the manager's own boxes (origin or camera, impostor) have any size to request with.
    bool RequestsAroundOrigin() const;

    std::function<std::int64_t()> m_timeSource;
    std::function<std::int64_t()> m_memoryReader;
    bool m_recordEvents = false;
    std::vector<std::string> m_tileEvents;
    int m_sceneOperations = 0;
    /// Which tiles an evaluation visits; the grid also serves the lookups by position. A cache of
    /// the tile list, hence mutable.
    mutable TerrainEvaluationSet m_evaluationSet;
    Vector3Double m_previousEvaluationOrigin;
    static engine::Ref<TerrainLoaderManager> instance;
};

} // namespace Veldra
