#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace Veldra
{

class TerrainScene;

/// A uniform grid over the ground rectangles (x, z) of a tile list, so that "which tiles may touch
/// this box" costs the tiles near the box instead of a walk over the whole world. Answers are
/// candidates in list order (a superset: callers still test the exact box); touching counts.
/// A tile's box is read when the grid is built: `Sync` rebuilds when the list itself changed (another
/// list, another count, other first or last tile); code that moves tiles in place calls `Invalidate`.
class TerrainTileGrid
{
public:
    /// Rebuilds from `tiles` when they differ from the list indexed; true when it rebuilt.
    bool Sync(const std::vector<std::shared_ptr<TerrainScene>>& tiles);
    /// Forgets the index; the next Sync rebuilds it.
    void Invalidate() { m_source = nullptr; }
    /// Appends to `out`, ascending and without repeats, the list positions of the tiles whose
    /// rectangle may overlap [minX, maxX] x [minZ, maxZ], edges included.
    void Query(double minX, double minZ, double maxX, double maxZ, std::vector<std::uint32_t>& out) const;
    /// The list position of `tile`, or -1 when the grid does not hold it.
    std::int64_t IndexOf(const TerrainScene* tile) const;
    /// Number of tiles indexed.
    std::size_t Size() const { return m_count; }

private:
    int CellX(double x) const;
    int CellZ(double z) const;

    const void* m_source = nullptr;
    std::size_t m_count = 0;
    const TerrainScene* m_first = nullptr;
    const TerrainScene* m_last = nullptr;
    double m_originX = 0.0;
    double m_originZ = 0.0;
    double m_cell = 1.0;
    int m_cellsX = 0;
    int m_cellsZ = 0;
    /// Compressed rows: the tiles of cell c are m_entries[m_cellStart[c] .. m_cellStart[c + 1]).
    std::vector<std::uint32_t> m_cellStart;
    std::vector<std::uint32_t> m_entries;
    std::unordered_map<const TerrainScene*, std::uint32_t> m_positions;
    /// Per tile, the query that saw it last: repeats across cells are dropped without sorting twice.
    mutable std::vector<std::uint32_t> m_seenBy;
    mutable std::uint32_t m_queryStamp = 0;
};

} // namespace Veldra
