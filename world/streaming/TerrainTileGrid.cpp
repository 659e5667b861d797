/*
 * Files tiles under the cells of a uniform grid by their x, z bounds and answers box queries from
 * it. Sync has to run first: it sets the origin, cell size and cell counts that CellX and CellZ
 * use both to file tiles and to look them up, so both sides agree on which cell an edge falls in.
 * Query then gathers list positions cell by cell. Although const, it writes the shared stamps, so
 * two threads must not query one grid at the same time.
 */
#include "world/streaming/TerrainTileGrid.h"

#include "world/streaming/TerrainScene.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Veldra
{

namespace
{
/// Cells are never finer than this many per tile, whatever the layout: a few tiny tiles far
/// apart must not ask for millions of empty cells.
constexpr double kMaxCellsPerTile = 4.0;
} // namespace

bool TerrainTileGrid::Sync(const std::vector<std::shared_ptr<TerrainScene>>& tiles)
{
    const TerrainScene* first = tiles.empty() ? nullptr : tiles.front().get();
    const TerrainScene* last = tiles.empty() ? nullptr : tiles.back().get();
    // The list is recognised by its address, so an unchanged one costs four comparisons;
    // Invalidate works because no list has a null address.
    if (m_source == &tiles && m_count == tiles.size() && m_first == first && m_last == last)
        return false;
    m_source = &tiles;
    m_count = tiles.size();
    m_first = first;
    m_last = last;

    double minX = std::numeric_limits<double>::max(), minZ = minX;
    double maxX = std::numeric_limits<double>::lowest(), maxZ = maxX, largest = 0.0;
    for (const auto& tile : tiles)
    {
        const Vector3Double lo = tile->m_bounds.min(), hi = tile->m_bounds.max();
        minX = std::min(minX, lo.x);
        minZ = std::min(minZ, lo.z);
        maxX = std::max(maxX, hi.x);
        maxZ = std::max(maxZ, hi.z);
        largest = std::max({largest, hi.x - lo.x, hi.z - lo.z});
    }
    if (tiles.empty())
        minX = minZ = maxX = maxZ = 0.0;
    // One cell per tile edge: a tile then lies in at most 2 x 2 cells.
    m_cell = largest > 0.0 ? largest : 1.0;
    // Two 10 m tiles at opposite corners of a 1000 m square would need about 10000 cells against a
    // limit of 8, so the cell grows to sqrt(1000000 / 8), about 354 m, giving 3 x 3 cells.
    const double area = (maxX - minX) * (maxZ - minZ);
    const double cellLimit = kMaxCellsPerTile * double(std::max<std::size_t>(tiles.size(), 1));
    if (area / (m_cell * m_cell) > cellLimit)
        m_cell = std::sqrt(area / cellLimit);
    m_originX = minX;
    m_originZ = minZ;
    // The extra cell takes the far edge: a 200 m span with 100 m cells gets three, and x = 200
    // falls in cell 2. An empty list gets one cell.
    m_cellsX = static_cast<int>(std::floor((maxX - minX) / m_cell)) + 1;
    m_cellsZ = static_cast<int>(std::floor((maxZ - minZ) / m_cell)) + 1;

    // Two passes (count, then fill) keep the cells in one array, tiles in list order in each.
    const std::size_t cells = std::size_t(m_cellsX) * std::size_t(m_cellsZ);
    m_cellStart.assign(cells + 1, 0);
    auto forEachCell = [&](const TerrainScene& tile, auto&& visit)
    {
        const Vector3Double lo = tile.m_bounds.min(), hi = tile.m_bounds.max();
        for (int z = CellZ(lo.z); z <= CellZ(hi.z); ++z)
            for (int x = CellX(lo.x); x <= CellX(hi.x); ++x)
                visit(std::size_t(z) * std::size_t(m_cellsX) + std::size_t(x));
    };
    for (const auto& tile : tiles)
        forEachCell(*tile, [&](std::size_t c) { ++m_cellStart[c + 1]; });
    // Counts sit one slot to the right, so the running sum turns them into starts: counts 2, 0, 1
    // go from [0, 2, 0, 1] to [0, 2, 2, 3].
    for (std::size_t c = 0; c < cells; ++c)
        m_cellStart[c + 1] += m_cellStart[c];
    m_entries.assign(m_cellStart.back(), 0);
    // A moving copy of the starts, so that filling leaves m_cellStart intact.
    std::vector<std::uint32_t> fill(m_cellStart.begin(), m_cellStart.end() - 1);
    m_positions.clear();
    m_positions.reserve(tiles.size());
    for (std::uint32_t i = 0; i < tiles.size(); ++i)
    {
        forEachCell(*tiles[i], [&](std::size_t c) { m_entries[fill[c]++] = i; });
        m_positions.emplace(tiles[i].get(), i);
    }
    m_seenBy.assign(tiles.size(), 0);
    m_queryStamp = 0;
    return true;
}

int TerrainTileGrid::CellX(double x) const
{
    // Points outside the grid land in its border cells, which keeps every index valid.
    return std::clamp(static_cast<int>(std::floor((x - m_originX) / m_cell)), 0, m_cellsX - 1);
}

int TerrainTileGrid::CellZ(double z) const
{
    return std::clamp(static_cast<int>(std::floor((z - m_originZ) / m_cell)), 0, m_cellsZ - 1);
}

void TerrainTileGrid::Query(double minX, double minZ, double maxX, double maxZ,
                            std::vector<std::uint32_t>& out) const
{
    // Written as negations so that a NaN bound also ends the query.
    if (m_count == 0 || !(minX <= maxX) || !(minZ <= maxZ))
        return;
    // A little slack: callers compare boxes rounded to floats, which may reach a hair further.
    const double slack = 1e-3 + 1e-4 * m_cell;
    minX -= slack;
    minZ -= slack;
    maxX += slack;
    maxZ += slack;
    const double endX = m_originX + m_cell * m_cellsX, endZ = m_originZ + m_cell * m_cellsZ;
    if (maxX < m_originX || maxZ < m_originZ || minX > endX || minZ > endZ)
        return;
    // Stamp 0 means never seen, so when the counter wraps the old stamps are cleared and counting
    // resumes at 1.
    if (++m_queryStamp == 0)
    {
        std::fill(m_seenBy.begin(), m_seenBy.end(), 0);
        m_queryStamp = 1;
    }
    const std::size_t before = out.size();
    for (int z = CellZ(minZ); z <= CellZ(maxZ); ++z)
        for (int x = CellX(minX); x <= CellX(maxX); ++x)
        {
            const std::size_t c = std::size_t(z) * std::size_t(m_cellsX) + std::size_t(x);
            for (std::uint32_t e = m_cellStart[c]; e < m_cellStart[c + 1]; ++e)
            {
                const std::uint32_t tile = m_entries[e];
                if (m_seenBy[tile] != m_queryStamp)
                {
                    m_seenBy[tile] = m_queryStamp;
                    out.push_back(tile);
                }
            }
        }
    // Only the appended part is sorted; what the caller already had in `out` keeps its place.
    std::sort(out.begin() + static_cast<std::ptrdiff_t>(before), out.end());
}

std::int64_t TerrainTileGrid::IndexOf(const TerrainScene* tile) const
{
    const auto it = m_positions.find(tile);
    return it == m_positions.end() ? -1 : std::int64_t(it->second);
}

} // namespace Veldra
