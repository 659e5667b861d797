/*
 * Builds triangle lists in memory, either for unit solids computed from their formulas or for a
 * height grid's surface. Each builder appends vertices and then indices that refer to them by
 * position in the list. Flat faces go through AddQuad and share no vertices with their neighbours,
 * while the sphere and the height grid index a regular lattice whose neighbouring cells share
 * vertices.
 */
#include "platform/render/MeshData.h"

#include "platform/engine/physics/HeightGrid.h"

#include <cmath>
#include <numbers>

namespace engine
{
namespace
{
// Corners must be given in order around the face, because the triangles a-b-c and a-c-d split it
// along a-c. With four vertices already in the mesh, the indices added are 4, 5, 6, 4, 6, 7.
void AddQuad(MeshData& mesh, Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 normal)
{
    const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
    for (Vector3 p : {a, b, c, d})
        mesh.vertices.push_back({p, normal});
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
        mesh.indices.push_back(base + i);
}
} // namespace

MeshData MeshData::Box()
{
    MeshData mesh;
    const float h = 0.5f;
    for (int axis = 0; axis < 3; ++axis)
        for (float side : {-1.0f, 1.0f})
        {
            // Two axes spanning the face, then the four corners around it.
            Vector3 n, u, v;
            (axis == 0 ? n.x : axis == 1 ? n.y : n.z) = side;
            (axis == 0 ? u.y : axis == 1 ? u.z : u.x) = h;
            (axis == 0 ? v.z : axis == 1 ? v.x : v.y) = h;
            // For axis 0 and side 1 the centre is (0.5, 0, 0) and the first corner (0.5, -0.5,
            // -0.5). Six faces give 24 vertices, as each corner needs three different normals.
            const Vector3 centre = n * h;
            AddQuad(mesh, centre - u - v, centre + u - v, centre + u + v, centre - u + v, n);
        }
    return mesh;
}

// Both counts must be at least 1, since the angles are divided by them.
MeshData MeshData::Sphere(int segments, int rings)
{
    MeshData mesh;
    const float pi = std::numbers::pi_v<float>;
    for (int ring = 0; ring <= rings; ++ring)
    {
        const float theta = pi * static_cast<float>(ring) / static_cast<float>(rings);
        // Runs to segments inclusive: the last column repeats the first one's positions, closing
        // the seam. The defaults give 13 rows of 25 vertices.
        for (int segment = 0; segment <= segments; ++segment)
        {
            const float phi = 2.0f * pi * static_cast<float>(segment) / static_cast<float>(segments);
            const Vector3 n{std::sin(theta) * std::cos(phi), std::cos(theta),
                            std::sin(theta) * std::sin(phi)};
            mesh.vertices.push_back({n * 0.5f, n});
        }
    }
    const auto stride = static_cast<std::uint32_t>(segments + 1);
    for (std::uint32_t ring = 0; ring < static_cast<std::uint32_t>(rings); ++ring)
        for (std::uint32_t segment = 0; segment < static_cast<std::uint32_t>(segments); ++segment)
        {
            const std::uint32_t a = ring * stride + segment;
            const std::uint32_t b = a + stride;
            // Two triangles per cell, between this ring and the one below. At each pole one of the
            // two shrinks to practically nothing, because that row's vertices meet in a point.
            for (std::uint32_t i : {a, b, a + 1, a + 1, b, b + 1})
                mesh.indices.push_back(i);
        }
    return mesh;
}

// Needs at least 3 segments: with 2, d0 and d1 lie opposite each other and their sum gives no
// direction for the side normal.
MeshData MeshData::Cylinder(int segments)
{
    MeshData mesh;
    const float pi = std::numbers::pi_v<float>;
    for (int s = 0; s < segments; ++s)
    {
        const float a0 = 2.0f * pi * static_cast<float>(s) / static_cast<float>(segments);
        const float a1 = 2.0f * pi * static_cast<float>(s + 1) / static_cast<float>(segments);
        const Vector3 d0{std::cos(a0) * 0.5f, 0.0f, std::sin(a0) * 0.5f};
        const Vector3 d1{std::cos(a1) * 0.5f, 0.0f, std::sin(a1) * 0.5f};
        const Vector3 up{0.0f, 0.5f, 0.0f};
        // The side quad uses the mid-angle normal: faceted, but honest at this resolution.
        AddQuad(mesh, d0 - up, d1 - up, d1 + up, d0 + up, ((d0 + d1) * 0.5f).Normalized());
        for (float side : {-1.0f, 1.0f})
        {
            // Taken afresh for each cap, since the side quad and the other cap have added
            // vertices. Rim points are repeated here because the caps need normals along y.
            const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
            const Vector3 n{0.0f, side, 0.0f};
            mesh.vertices.push_back({up * side, n});
            mesh.vertices.push_back({d0 + up * side, n});
            mesh.vertices.push_back({d1 + up * side, n});
            for (std::uint32_t i : {0u, 1u, 2u})
                mesh.indices.push_back(base + i);
        }
    }
    return mesh;
}

MeshData MeshData::Plane()
{
    MeshData mesh;
    AddQuad(mesh, {-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}, Vector3::Up());
    return mesh;
}

MeshData::Vertex MeshData::HeightGridVertex(const HeightGrid& grid, int x, int z)
{
    const Vector3 spacing = grid.Spacing();
    const float height = grid.Size().y;
    // Central differences; GetHeight clamps at the edges, so border normals stay finite.
    const float dx = (grid.GetHeight(x + 1, z) - grid.GetHeight(x - 1, z)) * height;
    const float dz = (grid.GetHeight(x, z + 1) - grid.GetHeight(x, z - 1)) * height;
    // The surface's normal is (-slope in x, 1, -slope in z), and the neighbours lie two spacings
    // apart. A rise of 2 across a spacing of 2 is a slope of 0.5, giving (-0.5, 1, 0) before
    // normalizing. Changing one sample therefore also changes its neighbours' normals.
    const Vector3 normal = Vector3{-dx / (2.0f * spacing.x), 1.0f, -dz / (2.0f * spacing.z)}.Normalized();
    const Vector3 position{static_cast<float>(x) * spacing.x, grid.GetHeight(x, z) * height,
                           static_cast<float>(z) * spacing.z};
    return {position, normal};
}

MeshData MeshData::FromHeightGrid(const HeightGrid& grid)
{
    MeshData mesh;
    const int r = grid.Resolution();
    // A cell needs two samples each way, so a smaller grid yields no triangles.
    if (r < 2)
        return mesh;
    mesh.vertices.reserve(static_cast<std::size_t>(r) * static_cast<std::size_t>(r));
    // Row by row, so sample (x, z) becomes vertex z * r + x, which the indices below rely on.
    for (int z = 0; z < r; ++z)
        for (int x = 0; x < r; ++x)
            mesh.vertices.push_back(HeightGridVertex(grid, x, z));
    mesh.indices.reserve(static_cast<std::size_t>(r - 1) * static_cast<std::size_t>(r - 1) * 6);
    const auto stride = static_cast<std::uint32_t>(r);
    for (std::uint32_t z = 0; z + 1 < stride; ++z)
        for (std::uint32_t x = 0; x + 1 < stride; ++x)
        {
            // With r = 3, cell x = 1, z = 0 has a = 1 and b = 4, giving triangles 1, 4, 2 and 2,
            // 4, 5.
            const std::uint32_t a = z * stride + x;
            const std::uint32_t b = a + stride;
            for (std::uint32_t i : {a, b, a + 1, a + 1, b, b + 1})
                mesh.indices.push_back(i);
        }
    return mesh;
}

} // namespace engine
