#pragma once

#include "platform/engine/math/Vector3.h"

#include <cstdint>
#include <vector>

namespace engine
{

class HeightGrid;

/// Triangles on the CPU side: interleaved vertices (position, normal) and 32-bit indices, three per
/// triangle. The unit solids match the shapes MeshShape describes.
struct MeshData
{
    struct Vertex
    {
        Vector3 position;
        Vector3 normal;
    };
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;

    /// 1 x 1 x 1 box around the origin, flat-shaded faces.
    static MeshData Box();
    /// Sphere of diameter 1 around the origin.
    static MeshData Sphere(int segments = 24, int rings = 12);
    /// Cylinder of diameter 1 and height 1 along y around the origin, with caps.
    static MeshData Cylinder(int segments = 24);
    /// 1 x 1 square in x and z at y = 0, facing +y.
    static MeshData Plane();
    /// The grid's surface relative to its position (sample (0, 0) at the origin), one vertex per
    /// sample, normals from the neighbouring samples. Empty for an empty grid.
    static MeshData FromHeightGrid(const HeightGrid& grid);
    /// The vertex FromHeightGrid makes for sample (x, z) of a non-empty grid.
    static Vertex HeightGridVertex(const HeightGrid& grid, int x, int z);
};

} // namespace engine
