#pragma once

#include "world/streaming/TerrainTileGrid.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace Veldra
{

class TerrainScene;

/// Which tiles one evaluation of the loader manager has to visit: those near the requester's boxes,
/// found through a grid, and every tile still "awake" (holding a reference, or with a scene loaded,
/// cached or on its way). Every other tile is idle and far: visiting it would queue nothing, so it
/// is left alone, and an evaluation costs the tiles near the player instead of the whole world.
/// A tile wakes when it gains a reference (`Wake`) and falls asleep when a visit finds it idle.
class TerrainEvaluationSet
{
public:
    /// A ground rectangle (x, z) to look in, edges included.
    struct Area
    {
        double minX, minZ, maxX, maxZ;
    };

    /// Follows the tile list; a new or changed list wakes every tile once.
    void Sync(const std::vector<std::shared_ptr<TerrainScene>>& tiles);
    /// Marks a tile that gained a reference, so that the next evaluation visits it.
    void Wake(const TerrainScene& tile);
    /// The list positions to visit, ascending (storage order): the tiles that may touch any of
    /// `areas` and the awake ones.
    std::vector<std::uint32_t> Collect(const Area* areas, std::size_t areaCount);
    /// After an evaluation: the visited tiles that are idle fall asleep, the others stay awake.
    template <typename IsIdle> void Retire(const std::vector<std::uint32_t>& visited, IsIdle&& isIdle);
    /// Whether the tile at this list position is awake.
    bool Awake(std::uint32_t position) const { return position < m_awake.size() && m_awake[position]; }
    /// The grid over the tiles' rectangles.
    const TerrainTileGrid& Grid() const { return m_grid; }

private:

    TerrainTileGrid m_grid;
    /// Per list position: awake or not; and the awake positions, unordered.
    std::vector<std::uint8_t> m_awake;
    std::vector<std::uint32_t> m_awakeList;
};

template <typename IsIdle>
void TerrainEvaluationSet::Retire(const std::vector<std::uint32_t>& visited, IsIdle&& isIdle)
{
    bool anyAsleep = false;
    for (std::uint32_t position : visited)
        if (position < m_awake.size())
        {
            const bool awake = !isIdle(position);
            if (awake && !m_awake[position])
                m_awakeList.push_back(position);
            anyAsleep |= m_awake[position] && !awake;
            m_awake[position] = awake;
        }
    // One pass over the list, however many fell asleep (the first evaluation may retire them all).
    if (anyAsleep)
        std::erase_if(m_awakeList, [this](std::uint32_t position) { return !m_awake[position]; });
}

} // namespace Veldra
