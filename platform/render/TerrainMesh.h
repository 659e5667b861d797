#pragma once

#include "platform/render/GlFunctions.h"
#include "platform/render/Matrix4.h"
#include "platform/render/MeshBuffer.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine
{

class HeightGrid;

/// A height grid on the GPU, cut into square chunks that are drawn at a level of detail chosen by
/// their distance from the eye (every sample near by, every second, fourth ... further away) and
/// left out when they lie outside the view. Where a chunk meets one drawn at other detail (or the
/// grid ends, where another tile may), its edge carries a short skirt hanging down, so the seam
/// shows no gap; edges between chunks of the same detail share their samples and need none. The chosen chunks
/// go out nearest first in one draw call, so near hills hide the pixels of far ones before they are shaded.
/// Surfaces face up (counter-clockwise seen from above), skirts face out of their chunk: back faces
/// may be culled.
/// Created, drawn and destroyed while the context of `gl` is current.
class TerrainMesh
{
public:
    /// Cells per chunk side; the coarsest level skips this many samples.
    static constexpr int ChunkCells = 32;

    /// Uploads the grid's surface relative to its position; null (logged) for an empty grid.
    static std::unique_ptr<TerrainMesh> Create(const GlFunctions& gl, const HeightGrid& grid);
    ~TerrainMesh();
    TerrainMesh(const TerrainMesh&) = delete;
    TerrainMesh& operator=(const TerrainMesh&) = delete;

    /// Draws the visible chunks with the program in use, whose model matrix places the grid's
    /// origin at `origin`. `viewProjection` is the eye's, `eye` its world position. Chunks within
    /// `detailDistance` metres get every sample; each doubling of the distance halves the samples.
    /// `slot` (0 .. Slots - 1) names the pass: each keeps its own chosen triangles, so the eye's
    /// and every shadow slice's choices do not replace each other's every frame.
    void Draw(const Matrix4& viewProjection, Vector3 origin, Vector3 eye, float detailDistance,
              int slot = 0) const;
    /// Passes that keep their own choice of chunks: the eye and up to four shadow slices.
    static constexpr int Slots = 5;
    /// Takes the grid's new heights of `width` x `height` samples from column `x`, row `z` (the
    /// grid it was made from, same resolution): those vertices and the ring around them, whose
    /// normals they change, are uploaded again, and the chunks' bounds follow.
    void UpdateHeights(const HeightGrid& grid, int x, int z, int width, int height);
    /// Draw calls the last Draw() issued (0 or 1; for statistics).
    int LastDrawCalls() const { return m_lastDrawCalls; }
    /// Height above the grid's origin of its lowest sample: no level of detail draws the surface
    /// lower (skirts aside).
    float LowestHeight() const;
    /// Metres between neighbouring samples along x.
    float Spacing() const { return m_spacing; }
    /// Triangles the last Draw() submitted (for statistics).
    int LastTriangleCount() const { return m_lastTriangles; }

private:
    TerrainMesh() = default;

    /// A chunk's place in the grid and its triangles at every level, as offsets into the
    /// layout's index list.
    struct ChunkRanges
    {
        int x0, z0, x1, z1;               ///< first and last sample along x and z
        std::vector<std::size_t> offsets; ///< per level: first index of the surface, in indices
        std::vector<int> counts;          ///< per level: number of the surface's indices
        /// Per level and edge (Edge order): first index and number of indices of its skirt.
        std::vector<std::array<std::size_t, 4>> skirtOffsets;
        std::vector<std::array<int, 4>> skirtCounts;
    };
    /// Every chunk at every level of a grid of one resolution. It depends on nothing but the
    /// resolution, so all tiles of one resolution share it: a tile arriving builds only its vertices.
    struct Layout
    {
        int resolution = 0;
        int chunksAcross = 0; ///< chunks along x; they are stored row by row
        std::vector<ChunkRanges> chunks;
        std::vector<std::uint32_t> indices;
    };
    /// The layout for `resolution`, made on first use and kept while a mesh uses it.
    static std::shared_ptr<const Layout> LayoutFor(int resolution);
    static std::shared_ptr<const Layout> MakeLayout(int resolution);
    /// A chunk's box relative to the grid origin, from its heights.
    struct Bounds
    {
        Vector3 lo, hi;
    };
    /// A chunk's sides, in the order of ChunkRanges' skirts.
    enum Edge
    {
        LowZ,
        HighZ,
        LowX,
        HighX
    };

    /// One chunk at one level, keyed chunk x LevelCount + level, with its distance for the order.
    struct Pick
    {
        float distance;
        std::uint32_t key;
    };
    void Upload(const std::vector<Pick>& picks, std::size_t slot) const;
    /// The chunk across `edge` of chunk `index`; -1 past the grid's border.
    int Neighbour(std::size_t index, Edge edge) const;
    /// The chunk's box from the grid's heights of its samples.
    static Bounds FitBounds(const ChunkRanges& chunk, const HeightGrid& grid, float skirt);

    std::unique_ptr<MeshBuffer> m_buffer;
    std::shared_ptr<const Layout> m_layout;
    std::vector<Bounds> m_bounds; ///< per chunk of the layout
    float m_spacing = 1.0f;       ///< metres between samples
    float m_skirt = 0.0f;         ///< metres the skirts hang below the surface
    int m_resolution = 0;
    // What the GPU's index buffer holds now: rebuilt only when the choice of chunks or their order
    // changes, which a slowly moving eye does every few frames.
    mutable std::array<std::vector<std::uint32_t>, Slots> m_uploadedKeys; ///< per slot
    mutable std::vector<std::uint32_t> m_drawIndices;
    mutable std::vector<Pick> m_picks;
    mutable std::vector<int> m_pickedLevels; ///< per chunk: level drawn, -1 when left out
    mutable int m_lastTriangles = 0;
    mutable int m_lastDrawCalls = 0;
};

} // namespace engine
