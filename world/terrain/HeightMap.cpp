#include "world/terrain/HeightMap.h"

#include "platform/engine/physics/Terrain.h"

#include <algorithm>

namespace Veldra
{

HeightMap::HeightMap(int width, int depth)
    : m_width(std::max(0, width)), m_depth(std::max(0, depth)),
      m_values(static_cast<std::size_t>(m_width) * m_depth, 0.0f)
{
}

HeightMap::HeightMap(int width, int depth, std::vector<float> values) : HeightMap(width, depth)
{
    if (values.size() == m_values.size())
        m_values = std::move(values);
}

void HeightMap::Smooth(int iterations)
{
    if (m_width == 0 || m_depth == 0)
        return;
    for (int i = 0; i < iterations; ++i)
    {
        // The mean of four values in 0..1 stays in 0..1, so once every sample is in range the
        // clamp can be left out of the dependent chain of each row.
        const bool inRange =
            std::all_of(m_values.begin(), m_values.end(), [](float v) { return v >= 0.0f && v <= 1.0f; });
        SmoothPass(!inRange);
    }
}

void HeightMap::SmoothPass(bool clamp)
{
    const int w = m_width;
    for (int z = 0; z < m_depth; ++z)
    {
        float* row = m_values.data() + static_cast<std::size_t>(z) * w;
        const float* up = z > 0 ? row - w : row;
        const float* down = z + 1 < m_depth ? row + w : row;
        float left = row[0];
        for (int x = 0; x < w; ++x)
        {
            const float right = x + 1 < w ? row[x + 1] : row[x];
            // Up, down and right do not depend on this pass's previous sample: summing them first
            // leaves one addition and one multiplication on the chain from sample to sample.
            const float others = up[x] + down[x] + right;
            float mean = (others + left) * 0.25f;
            if (clamp)
                mean = std::clamp(mean, 0.0f, 1.0f);
            row[x] = mean;
            left = mean;
        }
    }
}

TerrainHeightMap::TerrainHeightMap(engine::Terrain& terrain)
    : HeightMap(terrain.Resolution(), terrain.Resolution(), terrain.Grid().Heights()), m_terrain(&terrain)
{
}

void TerrainHeightMap::SaveToTerrain()
{
    SaveToTerrain(*m_terrain);
}

void TerrainHeightMap::SaveToTerrain(engine::Terrain& other) const
{
    engine::HeightBlock block{Width(), Depth(), Values()};
    other.WriteHeightBlock(0, 0, block);
}

} // namespace Veldra
