/*
 * Keeps the awake flags and list matched to the tile grid's positions and merges them with the
 * grid's finds into one visit list. Sync must run first, since positions only hold for the list it
 * last saw.
 */
#include "world/streaming/TerrainEvaluationSet.h"

#include <algorithm>
#include <numeric>

namespace Veldra
{

void TerrainEvaluationSet::Sync(const std::vector<std::shared_ptr<TerrainScene>>& tiles)
{
    if (!m_grid.Sync(tiles))
        return;
    // Fresh tiles may still claim scenes they never loaded: everything is visited once.
    m_awake.assign(tiles.size(), 1);
    m_awakeList.resize(tiles.size());
    std::iota(m_awakeList.begin(), m_awakeList.end(), 0u);
}

void TerrainEvaluationSet::Wake(const TerrainScene& tile)
{
    const std::int64_t position = m_grid.IndexOf(&tile);
    // The flag check keeps a position from entering the awake list twice.
    if (position >= 0 && !m_awake[std::size_t(position)])
    {
        m_awake[std::size_t(position)] = 1;
        m_awakeList.push_back(static_cast<std::uint32_t>(position));
    }
}

std::vector<std::uint32_t> TerrainEvaluationSet::Collect(const Area* areas, std::size_t areaCount)
{
    std::vector<std::uint32_t> visit(m_awakeList);
    for (std::size_t i = 0; i < areaCount; ++i)
        m_grid.Query(areas[i].minX, areas[i].minZ, areas[i].maxX, areas[i].maxZ, visit);
    // A tile can be both awake and near, or near both areas, so duplicates are removed.
    std::sort(visit.begin(), visit.end());
    visit.erase(std::unique(visit.begin(), visit.end()), visit.end());
    return visit;
}

} // namespace Veldra
