#pragma once

#include "environment/VeldraConstants.h"
#include "platform/engine/Component.h"
#include "platform/engine/math/Bounds.h"
#include "platform/engine/math/Vector3.h"
#include "world/streaming/BoundsDouble.h"
#include "world/streaming/TerrainLoaderManager.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine
{
class SceneObject;
class Terrain;
} // namespace engine

namespace Veldra
{

class Spawner;
class TerrainScene;
class VeldraSessionManager;

/// Which terrains ClearSpawns clears.
enum class ClearSpawnFor : std::int32_t
{
    CurrentTerrainOnly = 0,
    AllTerrains = 1,
};

/// Whose content ClearSpawns clears.
enum class ClearSpawnFrom : std::int32_t
{
    AnySource = 0,
    OnlyThisSpawner = 1,
};

/// Read-only queries over the world's terrains. Each works on the streamed world when the loader
/// manager holds a storage with at least one tile, otherwise on the engine's enabled terrains (in
/// creation order; the newest of them is the current active terrain). Terrains whose object
/// name starts with "World Map" are overview terrains that most queries pass over. Positions of
/// streamed tiles are in unshifted world space (a scene position plus the manager's origin).
/// Main thread only; nothing is cached, and every query answers null, empty or zero on failure.
///
/// As a component it only carries the smoothing setting for the world's tools: it switches its own
/// object off when created, so one left in a scene never stays active in the game.
class TerrainHelper : public engine::Component
{
public:
    /// Passes of Smooth() when called on the component.
    int m_smoothIterations = 1;

    void OnCreated() override;

    /// Whether the terrain's object name starts with "World Map".
    static bool IsWorldMapTerrain(const engine::Terrain* terrain);
    /// The current active terrain, or else the first enabled one; null without any.
    static engine::Terrain* GetActiveTerrain();
    /// The terrain whose ground rectangle (edges included) holds `locationWU`, the current active
    /// terrain first; outside every one, the one whose corner is nearest. Only world-map terrains
    /// when `selectWorldMapTerrains`, none of them otherwise. Null when none qualifies.
    static engine::Terrain* GetTerrain(engine::Vector3 locationWU, bool selectWorldMapTerrains = false);
    /// The first tile in storage order whose box holds `locationWU` in x and z (edges included).
    /// Makes the session manager when `gsm` is null.
    static std::shared_ptr<TerrainScene> GetDynamicLoadedTerrain(engine::Vector3 locationWU,
                                                                 VeldraSessionManager* gsm = nullptr);
    /// The first enabled world-map terrain, or else one on an object (inactive ones included) named
    /// "World Map_..."; null without one.
    static engine::Terrain* GetWorldMapTerrain();
    /// Streamed: loaded regular plus loaded impostor scenes (a tile with both counts twice).
    /// Otherwise the enabled terrains plus the mesh terrains under "Veldra Terrain Exports".
    static int GetActiveTerrainCount();
    /// The box of the terrain's rectangle and height range; false (box untouched) for null.
    static bool GetTerrainBounds(const engine::Terrain* terrain, engine::Bounds& bounds);
    /// Grows `bounds` to the whole world: every tile (unless `activeTerrainsOnly`), else every
    /// terrain but world-map ones, else the exported mesh terrains (from a zero box). Always true.
    static bool GetTerrainBounds(BoundsDouble& bounds, bool activeTerrainsOnly = false);
    /// The terrain's own box moved to its position.
    static engine::Bounds GetWorldSpaceBounds(const engine::Terrain& t);
    /// The active terrain's centre, on its surface when `flushToGround`; zero without one.
    static engine::Vector3 GetActiveTerrainCenter(bool flushToGround = true);
    /// The centre of the world box; with `sampleHeight` the centre of the terrain there, on its
    /// surface (or the ground a ray finds, or the box centre).
    static engine::Vector3 GetWorldCenter(bool sampleHeight = false);
    /// Half the larger side of the active terrain, metres; 0 without one.
    static float GetRangeFromTerrain();
    /// Names of the tiles (or terrains) overlapping `bounds` by more than an edge, in list order.
    /// Nothing (with an error) when the world is streamed and no session manager can be had.
    static std::optional<std::vector<std::string>> GetTerrainsIntersectingBounds(const BoundsDouble& bounds);
    /// A mask with the active terrain's layer (or "Default") as its only bit.
    static std::uint32_t GetActiveTerrainLayer();
    /// The index (0..31) of the bit GetActiveTerrainLayer sets.
    static std::uint32_t GetActiveTerrainLayerAsInt();
    /// The player's rotation turned so that its up follows the terrain's normal under it, as Euler
    /// angles in degrees (0..360); zero for a null terrain or player.
    static engine::Vector3 GetRotationFromTerrainNormal(const engine::Terrain* terrain,
                                                        const engine::SceneObject* playerObj);
    /// A point drawn evenly inside the sphere of `radius` around `start` that lies on the terrain's
    /// rectangle, on its surface. Draws are bounded: nothing (with a warning) when the sphere
    /// misses the terrain, or the terrain is null.
    static std::optional<engine::Vector3> GetRandomPositionOnTerrain(const engine::Terrain* terrain,
                                                                     engine::Vector3 start, float radius);

    /// How many points GetRandomPositionOnTerrain draws before it gives up.
    static constexpr int kMaxRandomDraws = 1000;

    // Seams between neighbouring terrains, defined in world/stitching: the facing rows (or
    // columns) of height samples of two terrains are averaged, optionally blended a few rows
    // inward, and the streamed world's tile records note which borders are done. Main thread only;
    // only the strips along a seam are read and written, never whole heightmaps.
    /// The opposite side: North and South, West and East.
    static StitchDirection Opposite(StitchDirection direction);

    /// Stitches `terrain` to its neighbour in `direction`; true when there was one (whether or not the
    /// heights were close enough to be written). In a streamed world the result is also the stitched
    /// flag of that border on the tile's record and of the facing border on the neighbour's record.
    static bool TryStitch(engine::Terrain* terrain, StitchDirection direction, int extraSeamSize = 1,
                          float maxDifference = 0.01f);

    /// The active terrain of the same heightmap resolution that continues `terrain` in `direction`,
    /// or null. Tiles of the streamed world (named "Terrain_{x}_{z}-...") are matched by their grid
    /// coordinates; other terrains by their world boxes, which must share the facing edge exactly and
    /// overlap along it. Terrains that touch only at a corner are never neighbours.
    static engine::Terrain* GetTerrainNeighbor(engine::Terrain* terrain, StitchDirection direction);

    /// Averages the facing edges of two terrains of one resolution (only where they overlap), then
    /// blends `extraSeamSize` strips inward on each side towards the new edge. Where both terrains'
    /// corners meet at an end of the seam, every active terrain with a corner there (closer than
    /// `maxDifference` to it) takes their mean, so four tiles meeting at a point agree whatever order
    /// their seams were stitched in.
    static void StitchTerrainHeightmaps(engine::Terrain* terrain1, engine::Terrain* terrain2,
                                        int extraSeamSize = 1, float maxDifference = 1.0f);

    /// Weighted mean of two equally sized height blocks, written into terrain1 and/or terrain2 at their
    /// starts. False, writing nothing, when the block is empty or no sample pair differs by less than
    /// `maxDifference` (the two edges are too far apart to belong together).
    static bool AverageHeightPixels(engine::Terrain* terrain1, engine::Terrain* terrain2, int terrain1XBase,
                                    int terrain1YBase, int terrain2XBase, int terrain2YBase, int seamWidth,
                                    int seamHeight, float terrain1Weight, float terrain2Weight, bool applyTo1,
                                    bool applyTo2, float maxDifference);

    /// Registers each terrain's left, top, right and bottom neighbour among `terrains` (same row or
    /// column, edges meeting exactly) with the terrain itself, for tools that smooth across tiles.
    static void StitchTerrains(const std::vector<engine::Terrain*>& terrains);

    /// StitchTerrains over the active terrains of the current engine.
    static void Stitch();

    // Editing, defined in world/terrain: whole-terrain changes for the world's tools. Everything
    // goes to the loaded terrain data at once; saving it is the caller's business. Main thread only.
    /// FlattenTerrain over the engine's enabled terrains.
    static void Flatten();
    /// Sets every height of the terrains to 0.
    static void FlattenTerrain(engine::Terrain* terrain);
    static void FlattenTerrain(const std::vector<engine::Terrain*>& terrains);
    /// Smooth(m_smoothIterations).
    void Smooth();
    /// HeightMap::Smooth with `iterations` over the current active terrain's heightmap.
    static void Smooth(int iterations);
    /// Gives every enabled terrain `material` as its material template. A non-empty `title` asks
    /// for confirmation first, which this program always refuses: an error is logged and nothing
    /// changes. In a streamed world the tiles are left to the authoring tools (nothing changes).
    static void SetTerrainMaterial(const std::string& material, const std::string& title = {},
                                   const std::string& message = {}, const std::string& OK = {},
                                   const std::string& cancel = {});
    /// A new heightmap resolution (>= 2) with the heights resampled bilinearly so that the first and
    /// last new samples land on the old ones; the world size stays, the hole mask is resampled by
    /// nearest cell. Null terrains and resolutions below 2 are refused with a warning.
    static void ResizeHeightmap(engine::Terrain* terrain, int targetResolution);
    /// A new splat resolution (>= 1) with every map's weights resampled bilinearly, corners kept.
    static void ResizeSplatmaps(engine::Terrain* terrain, int targetResolution);
    /// A new detail resolution and resolution per patch; the densities are resampled onto the new
    /// grid (nearest texel) rather than dropped.
    static void ResizeTerrainDetails(engine::Terrain* terrain, int targetDetailRes, int resolutionPerPatch);

    // Clearing what spawners placed, defined in world/terrain. Main thread only.
    /// Clears content of `resourceType` from the named terrains (built from `clearSpawnFor` when
    /// none are given): all of it, or only what `spawner`'s rules name. Returns the error, logged
    /// too, when nothing could be done: textures and stamps cannot be cleared here, and the
    /// current terrain needs a spawner that stands on one. Names without a terrain are skipped.
    /// Probes are cleared through the scene-object path, which also removes the scene objects and
    /// spawn-extension objects of the same spawners' rules on that terrain.
    static std::optional<std::string>
    ClearSpawns(VeldraConstants::SpawnerResourceType resourceType, ClearSpawnFor clearSpawnFor,
                ClearSpawnFrom clearSpawnFrom,
                std::optional<std::vector<std::string>> terrainNames = std::nullopt,
                Spawner* spawner = nullptr);
    /// Removes the terrain's trees: all, or those of the prototypes `spawner`'s tree rules name.
    static void ClearTreesOnSingleTerrain(engine::Terrain* terrain, Spawner* spawner,
                                          ClearSpawnFrom clearSpawnFrom);
    /// Zeroes the terrain's detail layers: all, or those `spawner`'s detail rules name.
    static void ClearDetailsOnSingleTerrain(engine::Terrain* terrain, Spawner* spawner,
                                            ClearSpawnFrom clearSpawnFrom);
    /// Removes the scene objects, probes and spawn-extension objects the rules of `spawner` (or of
    /// every spawner) placed on the terrain.
    static void ClearSceneObjectsOnSingleTerrain(engine::Terrain* terrain, Spawner* spawner,
                                                 ClearSpawnFrom clearSpawnFrom);
    /// Undoes the spawn extensions of every rule of `spawner` (or of every spawner) and removes the
    /// rules' scene objects on the terrain.
    static void ClearSpawnExtensionsOnSingleTerrain(engine::Terrain* terrain, Spawner* spawner,
                                                    ClearSpawnFrom clearSpawnFrom);
};

} // namespace Veldra
