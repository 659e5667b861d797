#include "platform/render/TerrainMesh.h"

#include "platform/engine/Log.h"
#include "platform/engine/physics/HeightGrid.h"
#include "platform/render/BoxTests.h"
#include "platform/render/MeshData.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <mutex>

namespace engine
{
namespace
{
constexpr int LevelCount = 6; // steps 1, 2, 4, 8, 16, 32 = ChunkCells

// Sample positions along one chunk side at `step`: start, start + step, ..., always ending at end.
std::vector<int> Samples(int start, int end, int step)
{
    std::vector<int> samples;
    for (int s = start; s < end; s += step)
        samples.push_back(s);
    samples.push_back(end);
    return samples;
}

} // namespace

TerrainMesh::Bounds TerrainMesh::FitBounds(const ChunkRanges& chunk, const HeightGrid& grid, float skirt)
{
    const Vector3 spacing = grid.Spacing();
    float low = grid.Size().y;
    float high = 0.0f;
    for (int z = chunk.z0; z <= chunk.z1; ++z)
        for (int x = chunk.x0; x <= chunk.x1; ++x)
        {
            const float h = grid.GetHeight(x, z) * grid.Size().y;
            low = std::min(low, h);
            high = std::max(high, h);
        }
    return {{static_cast<float>(chunk.x0) * spacing.x, low - skirt, static_cast<float>(chunk.z0) * spacing.z},
            {static_cast<float>(chunk.x1) * spacing.x, high, static_cast<float>(chunk.z1) * spacing.z}};
}

float TerrainMesh::LowestHeight() const
{
    float lowest = INFINITY;
    for (const Bounds& b : m_bounds)
        lowest = std::min(lowest, b.lo.y + m_skirt);
    return lowest;
}

void TerrainMesh::UpdateHeights(const HeightGrid& grid, int x, int z, int width, int height)
{
    const int r = m_resolution;
    if (grid.Resolution() != r || width <= 0 || height <= 0)
        return;
    const int x0 = std::max(0, x - 1), x1 = std::min(r - 1, x + width);
    const int z0 = std::max(0, z - 1), z1 = std::min(r - 1, z + height);
    std::vector<MeshData::Vertex> row;
    for (int j = z0; j <= z1; ++j)
    {
        row.clear();
        for (int i = x0; i <= x1; ++i)
            row.push_back(MeshData::HeightGridVertex(grid, i, j));
        const auto first = static_cast<std::size_t>(j) * r + x0;
        m_buffer->ReplaceVertices(first, row.data(), row.size());
        for (MeshData::Vertex& v : row)
            v.position.y -= m_skirt;
        m_buffer->ReplaceVertices(static_cast<std::size_t>(r) * r + first, row.data(), row.size());
    }
    for (std::size_t i = 0; i < m_layout->chunks.size(); ++i)
    {
        const ChunkRanges& chunk = m_layout->chunks[i];
        if (chunk.x0 <= x1 && chunk.x1 >= x0 && chunk.z0 <= z1 && chunk.z1 >= z0)
            m_bounds[i] = FitBounds(chunk, grid, m_skirt);
    }
}

std::shared_ptr<const TerrainMesh::Layout> TerrainMesh::LayoutFor(int resolution)
{
    // Tiles of a streamed world come and go in a few resolutions; each layout lives while a mesh
    // holds it. Renderers on other threads may ask at the same time.
    static std::mutex guard;
    static std::map<int, std::weak_ptr<const Layout>> layouts;
    const std::lock_guard lock(guard);
    std::weak_ptr<const Layout>& slot = layouts[resolution];
    std::shared_ptr<const Layout> layout = slot.lock();
    if (!layout)
    {
        layout = MakeLayout(resolution);
        slot = layout;
    }
    return layout;
}

std::shared_ptr<const TerrainMesh::Layout> TerrainMesh::MakeLayout(int r)
{
    // Indices refer to the surface's samples, row by row, then to the same samples lowered, which
    // the skirts hang down to.
    auto layout = std::make_shared<Layout>();
    layout->resolution = r;
    layout->chunksAcross = (r - 2) / ChunkCells + 1;
    std::vector<std::uint32_t>& indices = layout->indices;
    const auto lowered = static_cast<std::uint32_t>(r * r);
    const auto at = [r](int x, int z) { return static_cast<std::uint32_t>(z * r + x); };
    for (int z0 = 0; z0 < r - 1; z0 += ChunkCells)
        for (int x0 = 0; x0 < r - 1; x0 += ChunkCells)
        {
            const int x1 = std::min(x0 + ChunkCells, r - 1);
            const int z1 = std::min(z0 + ChunkCells, r - 1);
            ChunkRanges chunk{x0, z0, x1, z1, {}, {}, {}, {}};
            for (int level = 0; level < LevelCount; ++level)
            {
                chunk.offsets.push_back(indices.size());
                const std::vector<int> xs = Samples(x0, x1, 1 << level);
                const std::vector<int> zs = Samples(z0, z1, 1 << level);
                for (std::size_t j = 0; j + 1 < zs.size(); ++j)
                    for (std::size_t i = 0; i + 1 < xs.size(); ++i)
                    {
                        const std::uint32_t a = at(xs[i], zs[j]), b = at(xs[i], zs[j + 1]);
                        const std::uint32_t c = at(xs[i + 1], zs[j]), d = at(xs[i + 1], zs[j + 1]);
                        indices.insert(indices.end(), {a, c, b, c, d, b});
                    }
                chunk.counts.push_back(static_cast<int>(indices.size() - chunk.offsets.back()));
                // A skirt along each edge: each edge segment drops a quad to the lowered copy,
                // facing out of the chunk. A gap at a seam shows only where the far side's edge is
                // the higher one, and that side hangs a skirt of its own facing the eye: the side
                // of a skirt that faces into its chunk is never needed. Wound p, q, q', p' (q
                // following p along +x or +z) the quad faces +z or -x, reversed the other way.
                auto skirtEdge = [&](std::uint32_t p, std::uint32_t q, bool reversed)
                {
                    if (reversed)
                        std::swap(p, q);
                    indices.insert(indices.end(), {p, q, q + lowered, p, q + lowered, p + lowered});
                };
                std::array<std::size_t, 4> skirtOffsets{};
                std::array<int, 4> skirtCounts{};
                const auto skirt = [&](Edge edge, auto&& segments)
                {
                    skirtOffsets[edge] = indices.size();
                    segments();
                    skirtCounts[edge] = static_cast<int>(indices.size() - skirtOffsets[edge]);
                };
                skirt(LowZ,
                      [&]
                      {
                          for (std::size_t i = 0; i + 1 < xs.size(); ++i)
                              skirtEdge(at(xs[i], z0), at(xs[i + 1], z0), true);
                      });
                skirt(HighZ,
                      [&]
                      {
                          for (std::size_t i = 0; i + 1 < xs.size(); ++i)
                              skirtEdge(at(xs[i], z1), at(xs[i + 1], z1), false);
                      });
                skirt(LowX,
                      [&]
                      {
                          for (std::size_t j = 0; j + 1 < zs.size(); ++j)
                              skirtEdge(at(x0, zs[j]), at(x0, zs[j + 1]), false);
                      });
                skirt(HighX,
                      [&]
                      {
                          for (std::size_t j = 0; j + 1 < zs.size(); ++j)
                              skirtEdge(at(x1, zs[j]), at(x1, zs[j + 1]), true);
                      });
                chunk.skirtOffsets.push_back(skirtOffsets);
                chunk.skirtCounts.push_back(skirtCounts);
            }
            layout->chunks.push_back(std::move(chunk));
        }
    return layout;
}

std::unique_ptr<TerrainMesh> TerrainMesh::Create(const GlFunctions& gl, const HeightGrid& grid)
{
    const int r = grid.Resolution();
    if (r < 2)
    {
        Log::Error("Cannot draw an empty height grid");
        return nullptr;
    }
    const Vector3 spacing = grid.Spacing();
    // Vertices: the surface, then the same samples lowered, which the skirts hang down to.
    const float skirt = std::max(spacing.x, spacing.z) * 2.0f + grid.Size().y * 0.02f;
    const auto samples = static_cast<std::size_t>(r) * static_cast<std::size_t>(r);
    MeshData data;
    data.vertices.resize(2 * samples);
    for (int z = 0; z < r; ++z)
        for (int x = 0; x < r; ++x)
        {
            const auto at =
                static_cast<std::size_t>(z) * static_cast<std::size_t>(r) + static_cast<std::size_t>(x);
            data.vertices[at] = MeshData::HeightGridVertex(grid, x, z);
            data.vertices[samples + at] = {data.vertices[at].position - Vector3{0, skirt, 0},
                                           data.vertices[at].normal};
        }
    // The index sets are filled by Draw with the chunks it picks; until then one empty triangle
    // stands in, so the buffer has an index list to replace.
    data.indices = {0, 0, 0};

    std::unique_ptr<TerrainMesh> mesh(new TerrainMesh());
    mesh->m_spacing = spacing.x;
    mesh->m_skirt = skirt;
    mesh->m_resolution = r;
    mesh->m_layout = LayoutFor(r);
    mesh->m_bounds.reserve(mesh->m_layout->chunks.size());
    for (const ChunkRanges& chunk : mesh->m_layout->chunks)
        mesh->m_bounds.push_back(FitBounds(chunk, grid, skirt));
    mesh->m_buffer = MeshBuffer::Create(gl, data);
    if (!mesh->m_buffer)
        return nullptr;
    // A first Draw that picks nothing (the grid out of view) must draw nothing.
    mesh->m_buffer->ReplaceIndices(nullptr, 0);
    return mesh;
}

TerrainMesh::~TerrainMesh() = default;

int TerrainMesh::Neighbour(std::size_t index, Edge edge) const
{
    const int across = m_layout->chunksAcross;
    const int down = static_cast<int>(m_layout->chunks.size()) / across;
    const int x = static_cast<int>(index) % across;
    const int z = static_cast<int>(index) / across;
    switch (edge)
    {
    case LowZ:
        return z > 0 ? static_cast<int>(index) - across : -1;
    case HighZ:
        return z + 1 < down ? static_cast<int>(index) + across : -1;
    case LowX:
        return x > 0 ? static_cast<int>(index) - 1 : -1;
    case HighX:
        return x + 1 < across ? static_cast<int>(index) + 1 : -1;
    }
    return -1;
}

void TerrainMesh::Draw(const Matrix4& viewProjection, Vector3 origin, Vector3 eye, float detailDistance,
                       int slot) const
{
    const auto set = static_cast<std::size_t>(std::clamp(slot, 0, Slots - 1));
    m_picks.clear();
    for (std::size_t i = 0; i < m_bounds.size(); ++i)
    {
        const Vector3 lo = origin + m_bounds[i].lo;
        const Vector3 hi = origin + m_bounds[i].hi;
        if (BoxOutsideView(viewProjection, lo, hi))
            continue;
        const float distance = DistanceToBox(eye, lo, hi);
        const float relative = distance / std::max(detailDistance, 1e-3f);
        const int level =
            relative < 1.0f ? 0 : std::min(LevelCount - 1, 1 + static_cast<int>(std::log2(relative)));
        m_picks.push_back(
            {distance, static_cast<std::uint32_t>(i * LevelCount + static_cast<std::size_t>(level))});
    }
    std::sort(m_picks.begin(), m_picks.end(),
              [](const Pick& a, const Pick& b) { return a.distance < b.distance; });
    Upload(m_picks, set);
    m_lastTriangles = m_buffer->IndexCount(set) / 3;
    m_lastDrawCalls = m_buffer->IndexCount(set) > 0 ? 1 : 0;
    if (m_lastDrawCalls > 0)
    {
        m_buffer->Bind(set);
        m_buffer->DrawIndices(0, m_buffer->IndexCount(set));
        m_buffer->Unbind();
    }
}

void TerrainMesh::Upload(const std::vector<Pick>& picks, std::size_t slot) const
{
    std::vector<std::uint32_t>& uploaded = m_uploadedKeys[slot];
    const bool same = picks.size() == uploaded.size() &&
                      std::equal(picks.begin(), picks.end(), uploaded.begin(),
                                 [](const Pick& p, std::uint32_t key) { return p.key == key; });
    if (same)
        return;
    uploaded.clear();
    m_drawIndices.clear();
    m_pickedLevels.assign(m_layout->chunks.size(), -1);
    for (const Pick& pick : picks)
        m_pickedLevels[pick.key / LevelCount] = static_cast<int>(pick.key % LevelCount);
    const auto append = [this](std::size_t offset, int count)
    {
        const auto first = m_layout->indices.begin() + static_cast<std::ptrdiff_t>(offset);
        m_drawIndices.insert(m_drawIndices.end(), first, first + count);
    };
    for (const Pick& pick : picks)
    {
        const std::size_t index = pick.key / LevelCount;
        const ChunkRanges& chunk = m_layout->chunks[index];
        const std::size_t level = pick.key % LevelCount;
        append(chunk.offsets[level], chunk.counts[level]);
        // Skirts only where the samples along the edge differ from the neighbour's, or where the
        // grid ends: a neighbour left out of the view cannot show a gap, but costs nothing here.
        for (Edge edge : {LowZ, HighZ, LowX, HighX})
        {
            const int neighbour = Neighbour(index, edge);
            if (neighbour < 0 ||
                m_pickedLevels[static_cast<std::size_t>(neighbour)] != static_cast<int>(level))
                append(chunk.skirtOffsets[level][edge], chunk.skirtCounts[level][edge]);
        }
        uploaded.push_back(pick.key);
    }
    m_buffer->ReplaceIndices(m_drawIndices.data(), m_drawIndices.size(), slot);
}

} // namespace engine
