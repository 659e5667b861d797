#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/physics/HeightGrid.h"

#include <cstdint>

namespace engine
{

/// How a terrain is drawn. The renderer reads the pixel error; the others are kept for tools and
/// photo mode, as the renderer draws no detail objects, no distant base map and no instancing.
struct TerrainDrawSettings
{
    float heightmapPixelError = 5.0f; ///< 1..200: larger lets each grid cell cover more pixels (coarser, faster)
    float basemapDistance = 1000.0f;  ///< metres
    float detailObjectDensity = 1.0f; ///< 0..1
    float detailObjectDistance = 80.0f; ///< metres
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
    TerrainDrawSettings m_draw;
    HeightGrid m_grid;
    std::uint64_t m_revision = 1;
};

} // namespace engine
