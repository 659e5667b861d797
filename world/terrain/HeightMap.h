#pragma once

#include <cstddef>
#include <vector>

namespace engine
{
class Terrain;
}

namespace Veldra
{

/// A width x depth grid of heights for the world's tools: row z holds `width` samples along x, at
/// index z * width + x. Values are free floats; smoothing keeps them in 0..1.
class HeightMap
{
public:
    HeightMap() = default;
    /// A grid of `width` x `depth` zeros (negative sizes count as 0).
    HeightMap(int width, int depth);
    /// A grid over the given samples; the count must be width x depth (otherwise a zero grid).
    HeightMap(int width, int depth, std::vector<float> values);

    int Width() const { return m_width; }
    int Depth() const { return m_depth; }
    float Get(int x, int z) const { return m_values[Index(x, z)]; }
    void Set(int x, int z, float value) { m_values[Index(x, z)] = value; }
    const std::vector<float>& Values() const { return m_values; }

    /// Repeats `iterations` times (none for 0 or less): row by row and sample by sample, in place,
    /// each sample becomes the mean of its four direct neighbours clamped to 0..1, neighbours off
    /// the grid read as the nearest edge sample. Samples already done in a pass feed the later
    /// ones, so one pass spreads a change forward across the whole grid.
    void Smooth(int iterations);
    /// Smooth on samples held elsewhere, `width` x `depth` of them in the same layout.
    static void Smooth(float* values, int width, int depth, int iterations);

protected:
    std::vector<float>& MutableValues() { return m_values; }

private:
    std::size_t Index(int x, int z) const { return static_cast<std::size_t>(z) * m_width + x; }

    int m_width = 0;
    int m_depth = 0;
    std::vector<float> m_values;
};

/// A height map read whole from a terrain's heightmap when made; SaveToTerrain writes it back.
class TerrainHeightMap : public HeightMap
{
public:
    explicit TerrainHeightMap(engine::Terrain& terrain);
    /// Writes the grid into the terrain it came from (or `other`, of the same resolution).
    void SaveToTerrain();
    void SaveToTerrain(engine::Terrain& other) const;

private:
    engine::Terrain* m_terrain;
};

} // namespace Veldra
