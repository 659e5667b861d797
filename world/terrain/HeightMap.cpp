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

HeightMap::HeightMap(int width, int depth, std::vector<float> values)
    : m_width(std::max(0, width)), m_depth(std::max(0, depth)), m_values(std::move(values))
{
    if (m_values.size() != static_cast<std::size_t>(m_width) * m_depth)
        m_values.assign(static_cast<std::size_t>(m_width) * m_depth, 0.0f);
}

namespace
{

/// One pass over rows z0 .. z0 + K - 1 in the order a row-by-row pass takes them, as a wavefront:
/// row z0 + k is k samples behind row z0 + k - 1. Each sample then still sees the sample above and
/// the one to its left already done and the ones below and to its right not yet done, but the K
/// rows form K independent chains the processor can run side by side.
template <int K, bool Clamp> void SmoothRows(float* grid, int w, int d, int z0)
{
    float* rows[K];
    const float* ups[K];
    const float* downs[K];
    float left[K];
    for (int k = 0; k < K; ++k)
    {
        const int z = z0 + k;
        rows[k] = grid + static_cast<std::size_t>(z) * w;
        ups[k] = z > 0 ? rows[k] - w : rows[k];
        downs[k] = z + 1 < d ? rows[k] + w : rows[k];
        left[k] = rows[k][0];
    }
    // Up, down and right do not depend on this pass's previous sample: summing them first leaves
    // one addition and one multiplication on each row's chain.
    auto step = [&](int k, int x, float right)
    {
        float mean = (ups[k][x] + downs[k][x] + right + left[k]) * 0.25f;
        if constexpr (Clamp)
            mean = std::clamp(mean, 0.0f, 1.0f);
        rows[k][x] = mean;
        left[k] = mean;
    };
    auto edgeStep = [&](int k, int x)
    {
        if (x >= 0 && x < w)
            step(k, x, x + 1 < w ? rows[k][x + 1] : rows[k][x]);
    };
    int t = 0;
    if (w - 1 > K)
    {
        for (; t < K; ++t)
            for (int k = 0; k < K; ++k)
                edgeStep(k, t - k);
        // Every row is inside the grid with a right neighbour here.
        for (; t < w - 1; ++t)
        {
#pragma GCC unroll 8
            for (int k = 0; k < K; ++k)
                step(k, t - k, rows[k][t - k + 1]);
        }
    }
    for (; t < w + K - 1; ++t)
        for (int k = 0; k < K; ++k)
            edgeStep(k, t - k);
}

template <bool Clamp> void SmoothAll(float* grid, int w, int d)
{
    constexpr int kRows = 4;
    int z = 0;
    for (; z + kRows <= d; z += kRows)
        SmoothRows<kRows, Clamp>(grid, w, d, z);
    for (; z < d; ++z)
        SmoothRows<1, Clamp>(grid, w, d, z);
}

} // namespace

void HeightMap::Smooth(int iterations)
{
    Smooth(m_values.data(), m_width, m_depth, iterations);
}

void HeightMap::Smooth(float* values, int width, int depth, int iterations)
{
    if (width <= 0 || depth <= 0)
        return;
    const std::size_t count = static_cast<std::size_t>(width) * depth;
    for (int i = 0; i < iterations; ++i)
    {
        // The mean of four values in 0..1 stays in 0..1, so once every sample is in range the
        // clamp can be left out of the dependent chain of each row.
        int outside = 0; // a plain reduction, which vectorises where an early exit would not
        for (std::size_t s = 0; s < count; ++s)
            outside |= static_cast<int>(values[s] < 0.0f) | static_cast<int>(values[s] > 1.0f);
        if (outside != 0)
            SmoothAll<true>(values, width, depth);
        else
            SmoothAll<false>(values, width, depth);
    }
}

TerrainHeightMap::TerrainHeightMap(engine::Terrain& terrain)
    : HeightMap(terrain.Resolution(), terrain.Resolution(), terrain.Grid().Heights()), m_terrain(&terrain)
{
}

void TerrainHeightMap::SaveToTerrain()
{
    // The samples go into the block and come back afterwards: a whole heightmap is not copied.
    engine::HeightBlock block{Width(), Depth(), std::move(MutableValues())};
    m_terrain->WriteHeightBlock(0, 0, block);
    MutableValues() = std::move(block.values);
}

void TerrainHeightMap::SaveToTerrain(engine::Terrain& other) const
{
    other.WriteHeightBlock(0, 0, engine::HeightBlock{Width(), Depth(), Values()});
}

} // namespace Veldra
