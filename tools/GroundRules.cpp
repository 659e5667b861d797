/*
 * Pure functions turn a place's height, slope and distance to the road into layer weights, and
 * world coordinates into repeatable pseudo-random values; nothing is remembered between calls, so
 * the answer does not depend on which tile or thread asks. Weights feeds GrassDensity and
 * TreeGrows through the grass weight. RoadNearTile supplies the road distance: its constructor
 * sorts route pieces into cells, and Distance then measures just those listed in one cell.
 */
#include "tools/GroundRules.h"

#include <algorithm>
#include <cmath>

namespace tools::GroundRules
{
namespace
{
float SmoothStep(float edge0, float edge1, float x)
{
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}
} // namespace

std::array<float, 4> Weights(float height, float up, float road)
{
    // Layers are shared out in turn: gravel first, rock from what is left, snow from what rock
    // leaves, grass the remainder. At road 6.5, up 0.79 and height 0.45 the ramps all stand at a
    // half, giving gravel 0.5, rock 0.25, snow 0.125 and grass 0.125.
    const float gravel = 1.0f - SmoothStep(kGravelHalfWidth - 1.5f, kGravelHalfWidth + 1.5f, road);
    const float rest = 1.0f - gravel;
    // The edges run downwards, which SmoothStep allows: 0 at up 0.86 and above, 1 at 0.72 and
    // below.
    const float rock = rest * SmoothStep(0.86f, 0.72f, up);
    const float snow = (rest - rock) * SmoothStep(kSnowLine - 0.05f, kSnowLine + 0.05f, height);
    std::array<float, 4> w{};
    w[Rock] = rock;
    w[Snow] = snow;
    w[Gravel] = gravel;
    w[Grass] = std::max(0.0f, 1.0f - rock - snow - gravel);
    return w;
}

float Hash(std::int64_t x, std::int64_t z, std::uint32_t salt)
{
    std::uint64_t h = static_cast<std::uint64_t>(x) * 0x9E3779B97F4A7C15ull ^
                      static_cast<std::uint64_t>(z) * 0xC2B2AE3D27D4EB4Full ^ salt;
    h ^= h >> 31;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 29;
    // 24 bits fit a float exactly, so the result stays below 1.
    return static_cast<float>(h & 0xFFFFFFull) / float(0x1000000);
}

float Patches(float x, float z, float cell)
{
    const float fx = x / cell, fz = z / cell;
    // floor, not truncation, keeps cells even across zero: -0.5 belongs to cell -1.
    const auto i = static_cast<std::int64_t>(std::floor(fx)), j = static_cast<std::int64_t>(std::floor(fz));
    const float tx = SmoothStep(0, 1, fx - static_cast<float>(i)),
                tz = SmoothStep(0, 1, fz - static_cast<float>(j));
    const float a = Hash(i, j, 3), b = Hash(i + 1, j, 3), c = Hash(i, j + 1, 3), d = Hash(i + 1, j + 1, 3);
    return (a + (b - a) * tx) * (1 - tz) + (c + (d - c) * tx) * tz;
}

int GrassDensity(float x, float z, float grass)
{
    // Thickest on flat grassy ground, thinning out on slopes and towards rock and snow.
    const float lush = grass * (0.4f + 0.6f * Hash(std::lround(x * 2), std::lround(z * 2), 5));
    // Full grass gives 1 or 2, with 2 from a hash of about 0.58 up; a weight under 0.25 rounds to
    // 0 whatever the hash.
    return static_cast<int>(std::lround(lush * 2.0f));
}

bool TreeGrows(float x, float z, const std::array<float, 4>& weights, float height, float up)
{
    return weights[Grass] > 0.5f && up > 0.8f && height < kSnowLine - 0.08f && Patches(x, z, 90.0f) > 0.45f;
}

RoadNearTile::RoadNearTile(const std::vector<engine::Vector3>& route, float x0, float z0, float x1, float z1,
                           float margin)
    : m_x0(x0), m_z0(z0), m_columns(std::max(1, static_cast<int>(std::ceil((x1 - x0) / kCell)))),
      m_rows(std::max(1, static_cast<int>(std::ceil((z1 - z0) / kCell)))),
      m_cells(static_cast<std::size_t>(m_columns) * m_rows)
{
    const auto cell = [](float v, float lo, int count)
    { return std::clamp(static_cast<int>(std::floor((v - lo) / kCell)), 0, count - 1); };
    for (std::size_t i = 1; i < route.size(); ++i)
    {
        const engine::Vector3 a = route[i - 1], b = route[i];
        if (std::max(a.x, b.x) < x0 - margin || std::min(a.x, b.x) > x1 + margin ||
            std::max(a.z, b.z) < z0 - margin || std::min(a.z, b.z) > z1 + margin)
            continue;
        const int index = static_cast<int>(m_segments.size());
        m_segments.push_back({a.x, a.z, b.x, b.z});
        // The piece's box grown by margin is what gets listed, so a distance up to margin is exact
        // for a point on the rectangle, while a piece farther off may be missed. With x0 0 and
        // margin 18, a piece over x 40..44 covers 22..62, columns 1 to 3.
        const int i0 = cell(std::min(a.x, b.x) - margin, x0, m_columns);
        const int i1 = cell(std::max(a.x, b.x) + margin, x0, m_columns);
        const int j0 = cell(std::min(a.z, b.z) - margin, z0, m_rows);
        const int j1 = cell(std::max(a.z, b.z) + margin, z0, m_rows);
        for (int j = j0; j <= j1; ++j)
            for (int c = i0; c <= i1; ++c)
                m_cells[static_cast<std::size_t>(j) * m_columns + c].push_back(index);
    }
}

float RoadNearTile::Distance(float x, float z) const
{
    int i = static_cast<int>(std::floor((x - m_x0) / kCell));
    int j = static_cast<int>(std::floor((z - m_z0) / kCell));
    if (i < -1 || j < -1 || i > m_columns || j > m_rows)
        return 1e9f;
    // A point on the rectangle's edge (or just past it) asks the edge cell.
    i = std::clamp(i, 0, m_columns - 1);
    j = std::clamp(j, 0, m_rows - 1);
    const std::vector<int>& near = m_cells[static_cast<std::size_t>(j) * m_columns + i];
    if (near.empty())
        return 1e9f;
    float best2 = 1e18f; // squared, one root at the end
    for (int index : near)
    {
        const auto& s = m_segments[static_cast<std::size_t>(index)];
        const float dx = s[2] - s[0], dz = s[3] - s[1];
        // A piece of no length would divide by zero; with this floor it acts as a point.
        const float length2 = std::max(dx * dx + dz * dz, 1e-6f);
        const float t = std::clamp(((x - s[0]) * dx + (z - s[1]) * dz) / length2, 0.0f, 1.0f);
        const float ex = x - s[0] - t * dx, ez = z - s[1] - t * dz;
        best2 = std::min(best2, ex * ex + ez * ez);
    }
    return std::sqrt(best2);
}

} // namespace tools::GroundRules
