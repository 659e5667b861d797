#pragma once

#include "platform/engine/math/Vector3.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace engine
{

/// One splat (texture weight) map: `resolution` x `resolution` texels, each holding the weights of
/// four texture layers. Texel (x, z) is at `weights[z * resolution + x]`; x runs along world +x.
struct SplatMap
{
    int resolution = 0;
    std::vector<std::array<float, 4>> weights;

    std::array<float, 4>& At(int x, int z) { return weights[static_cast<std::size_t>(z) * resolution + x]; }
    const std::array<float, 4>& At(int x, int z) const
    {
        return weights[static_cast<std::size_t>(z) * resolution + x];
    }
};

/// A texture painted on the terrain through the splat maps: layer i is channel i % 4 of map i / 4.
struct TerrainLayer
{
    std::string texture;
    /// Metres one repeat of the texture covers along x and z.
    float tileSizeX = 10.0f;
    float tileSizeZ = 10.0f;
};

/// One kind of detail (grass, flowers): a density per detail texel of the terrain's detail grid.
struct DetailLayer
{
    std::string prototype;
    /// Row-major, the terrain's detail resolution squared; index z * resolution + x.
    std::vector<int> densities;
};

/// A kind of tree the terrain's instances refer to by index.
struct TreePrototype
{
    std::string name;
};

/// One placed tree: its position normalised to the terrain (x and z 0..1 across the rectangle,
/// y 0..1 of the height range) and the prototype it shows.
struct TreeInstance
{
    Vector3 position;
    int prototypeIndex = 0;
    float widthScale = 1.0f;
    float heightScale = 1.0f;
};

/// What the renderer draws of a terrain.
struct TerrainDrawSwitches
{
    bool heightmap = true;
    bool trees = true;
    bool details = true;
};

/// Everything a terrain carries besides its heights: the hole mask, texture layers with their
/// splat maps, detail layers, trees, the material template and the draw switches. The hole mask has
/// one entry per heightmap cell ((R - 1) squared, true where there is ground); the owning terrain
/// keeps it in step with its heightmap.
struct TerrainSurface
{
    std::vector<std::uint8_t> solid;
    std::vector<TerrainLayer> layers;
    /// Ceil(layers / 4) maps, all of `splatResolution`.
    std::vector<SplatMap> splatMaps;
    int splatResolution = 0;
    std::vector<DetailLayer> details;
    int detailResolution = 0;
    int detailResolutionPerPatch = 8;
    std::vector<TreePrototype> treePrototypes;
    std::vector<TreeInstance> trees;
    std::string materialTemplate;
    TerrainDrawSwitches draw;
};

} // namespace engine
