#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/physics/HeightGrid.h"
#include "platform/engine/physics/TerrainSurface.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine
{

/// How a terrain is drawn. The renderer reads the pixel error, the tree distance and the detail
/// objects' density and distance; the base map distance and instancing switch are kept for tools
/// and photo mode (there is no distant base map, and trees and details are always instanced).
struct TerrainDrawSettings
{
    float heightmapPixelError =
        5.0f; ///< 1..200: larger lets each grid cell cover more pixels (coarser, faster)
    float basemapDistance = 1000.0f;    ///< metres
    float detailObjectDensity = 1.0f;   ///< 0..1
    float detailObjectDistance = 80.0f; ///< metres
    float treeDistance = 400.0f;        ///< metres
    bool drawInstanced = false;
};

/// A terrain: a height grid (resolution, size) placed by its object's node, whose world position is
/// the grid's minimum corner at normalised height 0. Terrains are never rotated or scaled. A
/// HeightFieldCollider on the same object gives it ground in the physics world.
class Terrain : public Component
{
public:
    /// Per-frame code lists the enabled ones through Engine::Live<Terrain>().
    using LiveKind = Terrain;
    /// The grid in the terrain's own space (its position is always zero).
    const HeightGrid& Grid() const { return m_grid; }
    /// Replaces the grid; its own position is dropped (the node places the terrain).
    void SetGrid(HeightGrid grid);
    /// The grid for editing in place; call MarkChanged() afterwards.
    HeightGrid& MutableGrid() { return m_grid; }
    /// Tells the collider and the renderer that the heights or the resolution changed.
    void MarkChanged();
    /// Grows with every change of the grid.
    std::uint64_t Revision() const { return m_revision; }

    /// One block write: the samples it covered and the revision it made.
    struct HeightChange
    {
        std::uint64_t revision = 0;
        int x = 0, z = 0, width = 0, height = 0;
    };
    /// The block writes made after `revision`, oldest first, for a reader that keeps its own copy
    /// of the heights (the renderer's mesh) and would rather patch it. False when the copy must be
    /// made again whole: the grid was replaced or edited through MarkChanged since, or more block
    /// writes came than are remembered (32).
    bool ChangesSince(std::uint64_t revision, std::vector<HeightChange>& changes) const;

    /// `width` x `height` normalised samples from column `x`, row `z` (empty when off the grid).
    HeightBlock ReadHeightBlock(int x, int z, int width, int height) const;
    /// Writes a block of normalised samples at column `x`, row `z`. When a sample changed, the
    /// revision grows and the collider takes the new heights in place, without a new body.
    void WriteHeightBlock(int x, int z, const HeightBlock& block);

    /// Sets a new heightmap resolution (>= 2) keeping the world size, with the given heights
    /// (R x R, see HeightGrid) or flat without them, and the hole mask all ground. False, changing
    /// nothing, for a resolution below 2.
    bool SetHeightmapResolution(int resolution, std::vector<float> heights = {});

    /// The grid and hole mask a resolution change replaced.
    struct ReplacedHeightmap
    {
        HeightGrid grid; ///< empty when nothing was replaced
        std::vector<std::uint8_t> solid;
    };
    /// Sets a new heightmap resolution (>= 2) keeping the world size, flat and all ground, and hands
    /// back the old grid and mask without copying them, for a resampler that writes the new content
    /// in place (MutableGrid(), MutableSurface().solid) and then calls MarkChanged() and Flush():
    /// until then neither the collider nor the renderer is told. Below 2 nothing changes.
    ReplacedHeightmap ReplaceHeightmap(int resolution);

    /// Holes, texture layers with splat maps, details, trees, material template and draw switches.
    const TerrainSurface& Surface() const { return m_surface; }
    /// The surface for editing in place; call Flush() afterwards. Keep the hole mask's size.
    TerrainSurface& MutableSurface() { return m_surface; }
    /// Tells the renderer that the surface changed.
    void Flush() { ++m_surfaceRevision; }
    /// Grows with every Flush() and every change made through the members below.
    std::uint64_t SurfaceRevision() const { return m_surfaceRevision; }

    /// Cells per side of the hole mask: one less than the heightmap resolution.
    int HolesResolution() const;
    /// Whether cell (x, z) has ground; cells off the mask read as ground.
    bool IsSolid(int x, int z) const;

    /// Replaces the texture layers and makes splat maps for them at the current splat resolution,
    /// all weight on the first layer.
    void SetLayers(std::vector<TerrainLayer> layers);
    /// Sets the splat resolution (>= 1); the maps start with all weight on the first layer.
    bool SetSplatResolution(int resolution);
    /// Sets the detail grid (resolution >= 0, per patch clamped to 8..128); every density starts at 0.
    void SetDetailResolution(int resolution, int resolutionPerPatch);
    /// Replaces the detail layers' prototypes; every density starts at 0.
    void SetDetailPrototypes(const std::vector<std::string>& prototypes);
    /// Writes a whole density grid into a detail layer; refused with a warning (false) when the
    /// layer does not exist or the grid's size is not the detail resolution squared.
    bool WriteDetailLayer(int layer, std::vector<int> densities);
    /// Replaces the tree instances; with `snapToHeightmap` each one's height follows the surface.
    void SetTreeInstances(std::vector<TreeInstance> trees, bool snapToHeightmap);

    /// The terrains that continue this one on each side, as the world's tools registered them;
    /// kept for tools that smooth across tiles, never read by drawing or physics.
    void SetNeighbours(Terrain* left, Terrain* top, Terrain* right, Terrain* bottom);
    Terrain* LeftNeighbour() const { return m_left.Get(); }
    Terrain* TopNeighbour() const { return m_top.Get(); }
    Terrain* RightNeighbour() const { return m_right.Get(); }
    Terrain* BottomNeighbour() const { return m_bottom.Get(); }

    /// Samples per side.
    int Resolution() const { return m_grid.Resolution(); }
    /// Extent along x and z and height range along y, in metres.
    Vector3 Size() const { return m_grid.Size(); }
    /// World position of the minimum corner (the object's position).
    Vector3 Position() const;
    /// A copy of the grid placed in the world (its position is the terrain's).
    HeightGrid WorldGrid() const;

    /// Whether (x, z) in world metres lies on the terrain, edges included.
    bool Contains(float worldX, float worldZ) const;
    /// World height (absolute y) of the surface at (x, z); off the terrain the nearest edge.
    float SampleHeight(float worldX, float worldZ) const;
    /// World height of the surface below or above a world position.
    float SampleHeight(Vector3 world) const { return SampleHeight(world.x, world.z); }
    /// Unit surface normal at (x, z).
    Vector3 SampleNormal(float worldX, float worldZ) const;

    TerrainDrawSettings& Draw() { return m_draw; }
    const TerrainDrawSettings& Draw() const { return m_draw; }

private:
    void FitHolesToGrid();

    TerrainDrawSettings m_draw;
    HeightGrid m_grid;
    TerrainSurface m_surface;
    std::uint64_t m_surfaceRevision = 1;
    std::uint64_t m_revision = 1;
    Ref<Terrain> m_left, m_top, m_right, m_bottom;
    std::uint64_t m_wholeRevision = 1;   ///< the last revision that replaced or edited the grid whole
    std::vector<HeightChange> m_changes; ///< block writes since then, oldest first
};

} // namespace engine
