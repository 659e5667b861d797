/*
 * Keeps a square field of heights, stored row by row as fractions of the height range, and answers
 * world-space height and slope queries on it. World queries go through Locate, which turns a point
 * into a cell and two fractions, and then blend that cell's four corners. ColliderDesc scales the
 * same samples to metres for the physics world. A resolution of 0 marks the empty grid; a filled
 * one has at least 2 samples per side, which the divisions by cell count rely on.
 */
#include "platform/engine/physics/HeightGrid.h"

#include "platform/engine/LargeBuffer.h"
#include "platform/engine/Log.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine
{

namespace
{
/// Whether a grid of `resolution` samples per side can cover `size`; logs why not.
bool ValidShape(int resolution, Vector3 size)
{
    // The negated comparisons also reject a size that is not a number. A height range of 0 is
    // allowed and gives a flat plate.
    if (resolution < 2 || !(size.x > 0) || !(size.z > 0) || !(size.y >= 0) || !std::isfinite(size.x) ||
        !std::isfinite(size.y) || !std::isfinite(size.z))
    {
        Log::Error("Height grid left empty: it needs at least 2 samples per side and a positive size (got " +
                   std::to_string(resolution) + " samples)");
        return false;
    }
    return true;
}
} // namespace

HeightGrid::HeightGrid(int resolution, Vector3 size, Vector3 position) : m_position(position)
{
    // On a bad shape the position is still kept, so an empty grid can answer sampling with its
    // height.
    if (!ValidShape(resolution, size))
        return;
    m_resolution = resolution;
    m_size = size;
    AssignLarge(m_heights, static_cast<std::size_t>(resolution) * static_cast<std::size_t>(resolution), 0.0f);
}

HeightGrid HeightGrid::FromHeights(int resolution, Vector3 size, std::vector<float> normalised)
{
    // A negative resolution counts as 0 here; cast directly it would wrap to a huge unsigned
    // number.
    const std::size_t count = static_cast<std::size_t>(std::max(resolution, 0)) * std::max(resolution, 0);
    if (normalised.size() != count || !ValidShape(resolution, size))
    {
        HeightGrid flat(resolution, size);
        if (flat.Resolution() > 0)
            flat.SetHeights(std::move(normalised)); // refused with its warning
        return flat;
    }
    HeightGrid grid;
    grid.m_resolution = resolution;
    grid.m_size = size;
    for (float& h : normalised)
        h = std::isfinite(h) ? std::clamp(h, 0.0f, 1.0f) : 0.0f;
    // Taking over the caller's buffer avoids both the zero fill and a copy. The position stays at
    // its default, so a caller that needs another one sets it afterwards.
    grid.m_heights = std::move(normalised);
    return grid;
}

Vector3 HeightGrid::Spacing() const
{
    if (m_resolution < 2)
        return {0.0f, m_size.y, 0.0f};
    // R samples span R - 1 cells: 5 samples over 100 m lie 25 m apart.
    const float cells = static_cast<float>(m_resolution - 1);
    return {m_size.x / cells, m_size.y, m_size.z / cells};
}

float HeightGrid::GetHeight(int x, int z) const
{
    if (m_resolution == 0)
        return 0.0f;
    // Clamping lets the samplers ask for a neighbour past the edge without a check of their own.
    x = std::clamp(x, 0, m_resolution - 1);
    z = std::clamp(z, 0, m_resolution - 1);
    return m_heights[static_cast<std::size_t>(z) * m_resolution + x];
}

void HeightGrid::SetHeight(int x, int z, float normalised)
{
    if (x < 0 || z < 0 || x >= m_resolution || z >= m_resolution || !std::isfinite(normalised))
    {
        Log::Warning("Height grid: sample (" + std::to_string(x) + ", " + std::to_string(z) +
                     ") not set, it is outside the grid or not a number");
        return;
    }
    m_heights[static_cast<std::size_t>(z) * m_resolution + x] = std::clamp(normalised, 0.0f, 1.0f);
}

bool HeightGrid::SetHeights(std::vector<float> normalised)
{
    // The second test refuses an empty list on an empty grid, where the counts 0 and 0 would
    // agree.
    if (normalised.size() != m_heights.size() || m_resolution == 0)
    {
        Log::Warning("Height grid: heights not replaced, expected " + std::to_string(m_heights.size()) +
                     " samples, got " + std::to_string(normalised.size()));
        return false;
    }
    for (float& h : normalised)
        h = std::isfinite(h) ? std::clamp(h, 0.0f, 1.0f) : 0.0f;
    m_heights = std::move(normalised);
    return true;
}

namespace
{
bool BlockOnGrid(int x, int z, int width, int height, int resolution)
{
    // Subtracting from the resolution keeps the test free of overflow for a large x or z. With 5
    // samples per side, a block 3 wide may start at column 2 at most; on an empty grid no block
    // passes.
    return x >= 0 && z >= 0 && width > 0 && height > 0 && x <= resolution - width && z <= resolution - height;
}

std::string BlockText(int x, int z, int width, int height)
{
    return std::to_string(width) + " x " + std::to_string(height) + " samples at (" + std::to_string(x) +
           ", " + std::to_string(z) + ")";
}
} // namespace

HeightBlock HeightGrid::ReadBlock(int x, int z, int width, int height) const
{
    HeightBlock block;
    if (!BlockOnGrid(x, z, width, height, m_resolution))
    {
        // A block without samples is an ordinary empty request and stays quiet.
        if (width > 0 && height > 0)
            Log::Warning("Height grid: " + BlockText(x, z, width, height) +
                         " not read, the block leaves the grid");
        return block;
    }
    block.width = width;
    block.height = height;
    block.values.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int row = 0; row < height; ++row)
    {
        const auto first = m_heights.begin() + static_cast<std::ptrdiff_t>((z + row) * m_resolution + x);
        std::copy(first, first + width, block.values.begin() + static_cast<std::ptrdiff_t>(row * width));
    }
    return block;
}

bool HeightGrid::WriteBlock(int x, int z, const HeightBlock& block)
{
    // The value count is checked first because the rows below are read by raw pointer from
    // block.values.
    const bool sized = block.values.size() == static_cast<std::size_t>(block.width) * block.height;
    if (!sized || !BlockOnGrid(x, z, block.width, block.height, m_resolution) ||
        !std::all_of(block.values.begin(), block.values.end(), [](float h) { return std::isfinite(h); }))
    {
        Log::Warning("Height grid: " + BlockText(x, z, block.width, block.height) +
                     " not written, the block leaves the grid or holds a value that is not a number");
        return false;
    }
    // Row by row: first whether anything changes, then the clamped copy, two loops the compiler
    // can vectorise (whole heightmaps come through here).
    bool changed = false;
    for (int row = 0; row < block.height; ++row)
    {
        float* samples = m_heights.data() + static_cast<std::size_t>(z + row) * m_resolution + x;
        const float* values = block.values.data() + static_cast<std::size_t>(row) * block.width;
        // Once one row differs the answer is settled, so later rows skip the comparison and are
        // just copied. Values are compared after clamping: writing 1.5 over a sample of 1.0 counts
        // as no change.
        if (!changed)
        {
            int differing = 0;
            for (int column = 0; column < block.width; ++column)
                differing |= samples[column] != std::clamp(values[column], 0.0f, 1.0f);
            changed = differing != 0;
        }
        for (int column = 0; column < block.width; ++column)
            samples[column] = std::clamp(values[column], 0.0f, 1.0f);
    }
    return changed;
}

bool HeightGrid::Contains(float worldX, float worldZ) const
{
    return m_resolution > 0 && worldX >= m_position.x && worldX <= m_position.x + m_size.x &&
           worldZ >= m_position.z && worldZ <= m_position.z + m_size.z;
}

HeightGrid::Cell HeightGrid::Locate(float worldX, float worldZ) const
{
    // Needs a grid with samples, since an empty one has a spacing of 0; both callers return early
    // for it. With 5 samples over 100 m from x = 0, worldX 60 gives fx = 2.4, so cell 2 and tx =
    // 0.4.
    const Vector3 spacing = Spacing();
    const float last = static_cast<float>(m_resolution - 1);
    const float fx =
        std::isfinite(worldX) ? std::clamp((worldX - m_position.x) / spacing.x, 0.0f, last) : 0.0f;
    const float fz =
        std::isfinite(worldZ) ? std::clamp((worldZ - m_position.z) / spacing.z, 0.0f, last) : 0.0f;
    // The far edge belongs to the last cell, so a sample on it interpolates with t = 1.
    Cell cell;
    // At worldX 100 in that grid fx is 4, and the limit of 3 gives cell 3 with tx = 1.
    cell.x = std::min(static_cast<int>(fx), m_resolution - 2);
    cell.z = std::min(static_cast<int>(fz), m_resolution - 2);
    cell.tx = fx - static_cast<float>(cell.x);
    cell.tz = fz - static_cast<float>(cell.z);
    return cell;
}

float HeightGrid::SampleHeight(float worldX, float worldZ) const
{
    if (m_resolution == 0)
        return m_position.y;
    const Cell c = Locate(worldX, worldZ);
    const float h00 = GetHeight(c.x, c.z);
    const float h10 = GetHeight(c.x + 1, c.z);
    const float h01 = GetHeight(c.x, c.z + 1);
    const float h11 = GetHeight(c.x + 1, c.z + 1);
    // Blends along x on the cell's two rows, then along z between them. Corners 0.2 and 0.4 near,
    // 0.6 and 0.8 far, sampled at the middle give 0.3 and 0.7, then 0.5, which is 50 m above the
    // position for a range of 100 m.
    const float near = h00 + (h10 - h00) * c.tx;
    const float far = h01 + (h11 - h01) * c.tx;
    return m_position.y + (near + (far - near) * c.tz) * m_size.y;
}

Vector3 HeightGrid::SampleNormal(float worldX, float worldZ) const
{
    if (m_resolution == 0)
        return Vector3::Up();
    const Cell c = Locate(worldX, worldZ);
    const Vector3 spacing = Spacing();
    const float h00 = GetHeight(c.x, c.z);
    const float h10 = GetHeight(c.x + 1, c.z);
    const float h01 = GetHeight(c.x, c.z + 1);
    const float h11 = GetHeight(c.x + 1, c.z + 1);
    // Slopes of the bilinear patch at the point, in metres per metre.
    const float dx = ((h10 - h00) * (1.0f - c.tz) + (h11 - h01) * c.tz) * m_size.y / spacing.x;
    const float dz = ((h01 - h00) * (1.0f - c.tx) + (h11 - h10) * c.tx) * m_size.y / spacing.z;
    // The surface y = f(x, z) has the normal (-df/dx, 1, -df/dz): a climb of 1 m per metre along x
    // gives about (-0.71, 0.71, 0).
    return Vector3{-dx, 1.0f, -dz}.Normalized();
}

BodyDesc HeightGrid::ColliderDesc() const
{
    BodyDesc desc;
    desc.mass = 0.0f;
    desc.position = m_position;
    desc.shape.kind = ShapeKind::HeightField;
    HeightFieldShape& field = desc.shape.heightField;
    field.width = m_resolution;
    field.length = m_resolution;
    const Vector3 spacing = Spacing();
    field.spacingX = spacing.x;
    field.spacingZ = spacing.z;
    field.heights.reserve(m_heights.size());
    for (float h : m_heights)
        field.heights.push_back(h * m_size.y);
    // The full range is declared, not the range in use, so later block edits that stay within 0..1
    // still fit the body and need no rebuild.
    field.minHeight = 0.0f;
    field.maxHeight = m_size.y;
    return desc;
}

} // namespace engine
