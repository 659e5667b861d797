#pragma once

#include "platform/engine/math/Vector3.h"
#include "platform/engine/physics/PhysicsWorld.h"

#include <vector>

namespace engine
{

/// A rectangle of normalised heights cut out of a grid: `height` rows of `width` samples, row r
/// and column c at `values[r * width + c]`.
struct HeightBlock
{
    int width = 0;
    int height = 0;
    std::vector<float> values;

    float& At(int row, int column) { return values[static_cast<std::size_t>(row) * width + column]; }
    float At(int row, int column) const { return values[static_cast<std::size_t>(row) * width + column]; }
};

/// A square grid of terrain heights: R x R samples normalised to 0..1 of the height range, sample
/// (0, 0) at the world position (the minimum corner), x along world +x and z along world +z.
/// The world size gives the grid's extent along x and z and its height range along y.
class HeightGrid
{
public:
    /// An empty grid: no samples, sampling answers the position's height.
    HeightGrid() = default;
    /// A flat grid of `resolution` (>= 2) samples per side covering `size` metres, all heights 0.
    HeightGrid(int resolution, Vector3 size, Vector3 position = {});
    /// A grid over `normalised` (R x R samples, clamped to 0..1, not-a-number read as 0) without
    /// first filling it flat; flat with a warning when the count is not R x R.
    static HeightGrid FromHeights(int resolution, Vector3 size, std::vector<float> normalised);

    /// Samples per side; 0 for an empty grid.
    int Resolution() const { return m_resolution; }
    /// Extent along x and z and height range along y, in metres.
    Vector3 Size() const { return m_size; }
    /// World position of sample (0, 0) at normalised height 0.
    Vector3 Position() const { return m_position; }
    /// Moves the grid; its heights stay relative to the new position.
    void SetPosition(Vector3 position) { m_position = position; }
    /// Metres between samples along x and z, and the height range along y.
    Vector3 Spacing() const;

    /// Normalised height 0..1 of one sample; indices outside the grid read the nearest edge sample.
    float GetHeight(int x, int z) const;
    /// Sets one sample, clamped to 0..1; indices outside the grid are refused with a warning.
    void SetHeight(int x, int z, float normalised);
    /// All samples, index z * Resolution() + x.
    const std::vector<float>& Heights() const { return m_heights; }
    /// All samples for an edit in place that keeps every one in 0..1 (a whole-grid filter that
    /// would rather not copy the grid); the caller tells the owner the heights changed.
    std::vector<float>& MutableHeights() { return m_heights; }
    /// Replaces all samples (clamped to 0..1); refused with a warning when the count is not R * R.
    bool SetHeights(std::vector<float> normalised);
    /// The `width` x `height` samples starting at column `x`, row `z`. A block that does not lie
    /// wholly on the grid reads empty (with a warning unless it has no samples at all).
    HeightBlock ReadBlock(int x, int z, int width, int height) const;
    /// Writes a block (clamped to 0..1) with its first sample at column `x`, row `z`. Refused with
    /// a warning when it does not lie wholly on the grid or holds a value that is not a number.
    /// True when any sample changed.
    bool WriteBlock(int x, int z, const HeightBlock& block);

    /// Whether (x, z) lies on the grid, edges included.
    bool Contains(float worldX, float worldZ) const;
    /// World height at (x, z), interpolated bilinearly; points off the grid use the nearest edge.
    float SampleHeight(float worldX, float worldZ) const;
    /// Unit surface normal of the interpolated surface at (x, z).
    Vector3 SampleNormal(float worldX, float worldZ) const;

    /// A static height-field collider matching this grid (heights in metres above the position).
    BodyDesc ColliderDesc() const;

private:
    struct Cell
    {
        int x = 0;
        int z = 0;
        float tx = 0.0f;
        float tz = 0.0f;
    };
    Cell Locate(float worldX, float worldZ) const;

    int m_resolution = 0;
    Vector3 m_size;
    Vector3 m_position;
    std::vector<float> m_heights;
};

} // namespace engine
