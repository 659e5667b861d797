// Resolution changes of a terrain's heightmap, hole mask, splat maps and detail grid that keep
// their content. The heights and weights are drawn the way a textured quad samples its texture:
// each new texel centre, moved by a scale and an offset in texture space, is filtered from the old
// texels (bilinear for heights and weights, nearest for holes and densities). The scale and offset
// put the first and last new texels exactly onto the first and last old ones.

#include "platform/engine/Log.h"
#include "platform/engine/physics/Terrain.h"
#include "world/terrain/TerrainHelper.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Veldra
{

using engine::Terrain;

namespace
{

/// Texture-space scale and offset a draw applies to its texture coordinates.
struct TexelMapping
{
    float scale = 1.0f;
    float offset = 0.0f;
};

float Mix(float a, float b, float t)
{
    return a + (b - a) * t;
}

std::array<float, 4> Mix(const std::array<float, 4>& a, const std::array<float, 4>& b, float t)
{
    return {Mix(a[0], b[0], t), Mix(a[1], b[1], t), Mix(a[2], b[2], t), Mix(a[3], b[3], t)};
}

/// The old texel coordinate (0 at the first texel's centre) that new texel `j` of `to` samples.
double SourceCoordinate(int j, int from, int to, TexelMapping mapping)
{
    const double u = (j + 0.5) / to * mapping.scale + mapping.offset;
    return std::clamp(u * from - 0.5, 0.0, static_cast<double>(from - 1));
}

/// A `to` x `to` grid drawn bilinearly from a `from` x `from` one: each new row first blends its
/// two old rows (a plain loop over whole rows), then each new texel blends two samples of that.
template <class Texel>
std::vector<Texel> DrawBilinear(const std::vector<Texel>& source, int from, int to, TexelMapping mapping)
{
    std::vector<Texel> result(static_cast<std::size_t>(to) * to);
    std::vector<int> index(static_cast<std::size_t>(to));
    std::vector<float> weight(static_cast<std::size_t>(to));
    for (int j = 0; j < to; ++j)
    {
        const double p = SourceCoordinate(j, from, to, mapping);
        index[j] = std::min(static_cast<int>(p), std::max(0, from - 2));
        weight[j] = static_cast<float>(p - index[j]);
    }
    const int step = from > 1 ? 1 : 0;
    std::vector<Texel> blended(static_cast<std::size_t>(from) + 1);
    for (int z = 0; z < to; ++z)
    {
        const Texel* row0 = source.data() + static_cast<std::size_t>(index[z]) * from;
        const Texel* row1 = row0 + static_cast<std::size_t>(step) * from;
        const float wz = weight[z];
        for (int i = 0; i < from; ++i)
            blended[i] = Mix(row0[i], row1[i], wz);
        blended[from] = blended[from - 1]; // a one-texel source reads itself on the right
        Texel* out = result.data() + static_cast<std::size_t>(z) * to;
        for (int x = 0; x < to; ++x)
        {
            const int i = index[x];
            out[x] = Mix(blended[i], blended[i + 1], weight[x]);
        }
    }
    return result;
}

/// A `to` x `to` grid where each texel takes the old texel its centre falls in; a new row that
/// falls in the same old row as the one before is copied from it.
template <class Texel> std::vector<Texel> DrawNearest(const std::vector<Texel>& source, int from, int to)
{
    std::vector<Texel> result(static_cast<std::size_t>(to) * to);
    std::vector<int> index(static_cast<std::size_t>(to));
    for (int j = 0; j < to; ++j)
        index[j] = std::min(from - 1, static_cast<int>((j + 0.5) * from / to));
    for (int z = 0; z < to; ++z)
    {
        Texel* out = result.data() + static_cast<std::size_t>(z) * to;
        if (z > 0 && index[z] == index[z - 1])
        {
            std::copy(out - to, out, out);
            continue;
        }
        const Texel* row = source.data() + static_cast<std::size_t>(index[z]) * from;
        for (int x = 0; x < to; ++x)
            out[x] = row[index[x]];
    }
    return result;
}

/// The heightmap draw: scale e T and offset 0.5 / R - 0.5 e with e = (R - 1) / (T - 1) / R, the
/// offset worked out in double precision before it is rounded to float.
TexelMapping HeightmapMapping(int from, int to)
{
    const double e = static_cast<double>(from - 1) / (to - 1) / from;
    return {static_cast<float>(e * to), static_cast<float>(0.5 / from - 0.5 * e)};
}

/// The splat map draw: scale (1 - 1/w) / (1 - 1/T) and offset (1/w - scale/T) / 2.
TexelMapping SplatMapping(int from, int to)
{
    const float scale = (1.0f - 1.0f / from) / (1.0f - 1.0f / to);
    return {scale, (1.0f / from - scale / to) / 2.0f};
}

bool Refuse(const char* operation, const Terrain* terrain, int target, int least)
{
    if (terrain && target >= least)
        return false;
    engine::Log::Warning(std::string("TerrainHelper.") + operation + ": " +
                         (terrain
                              ? "resolution " + std::to_string(target) + " is below " + std::to_string(least)
                              : std::string("no terrain")) +
                         "; nothing changed");
    return true;
}

} // namespace

void TerrainHelper::ResizeHeightmap(Terrain* terrain, int targetResolution)
{
    if (Refuse("ResizeHeightmap", terrain, targetResolution, 2) ||
        Refuse("ResizeHeightmap", terrain, terrain->Resolution(), 2))
        return;
    const int from = terrain->Resolution();
    std::vector<float> heights = DrawBilinear(terrain->Grid().Heights(), from, targetResolution,
                                              HeightmapMapping(from, targetResolution));
    const std::vector<std::uint8_t> holes = std::move(terrain->MutableSurface().solid);
    const int holesFrom = terrain->HolesResolution();

    // Keeps the world size; tells the collider and the renderer once.
    terrain->SetHeightmapResolution(targetResolution, std::move(heights));
    if (holes.size() == static_cast<std::size_t>(holesFrom) * holesFrom)
        terrain->MutableSurface().solid = DrawNearest(holes, holesFrom, terrain->HolesResolution());
    terrain->Flush();
}

void TerrainHelper::ResizeSplatmaps(Terrain* terrain, int targetResolution)
{
    if (Refuse("ResizeSplatmaps", terrain, targetResolution, 1))
        return;
    std::vector<engine::SplatMap> maps = terrain->Surface().splatMaps;
    for (engine::SplatMap& map : maps)
    {
        if (map.resolution < 1 ||
            map.weights.size() != static_cast<std::size_t>(map.resolution) * map.resolution)
            continue;
        map.weights = DrawBilinear(map.weights, map.resolution, targetResolution,
                                   SplatMapping(map.resolution, targetResolution));
        map.resolution = targetResolution;
    }
    terrain->SetSplatResolution(targetResolution);
    for (std::size_t i = 0; i < maps.size() && i < terrain->Surface().splatMaps.size(); ++i)
        if (maps[i].resolution == targetResolution)
            terrain->MutableSurface().splatMaps[i] = std::move(maps[i]);
    terrain->Flush();
}

void TerrainHelper::ResizeTerrainDetails(Terrain* terrain, int targetDetailRes, int resolutionPerPatch)
{
    if (Refuse("ResizeTerrainDetails", terrain, targetDetailRes, 0))
        return;
    const int from = terrain->Surface().detailResolution;
    std::vector<std::vector<int>> layers;
    for (const engine::DetailLayer& layer : terrain->Surface().details)
        layers.push_back(from > 0 && targetDetailRes > 0 && from != targetDetailRes
                             ? DrawNearest(layer.densities, from, targetDetailRes)
                             : layer.densities);
    terrain->SetDetailResolution(targetDetailRes, resolutionPerPatch);
    if (from == 0 || targetDetailRes == 0)
        return; // nothing to carry over
    for (std::size_t i = 0; i < layers.size(); ++i)
        terrain->WriteDetailLayer(static_cast<int>(i), std::move(layers[i]));
}

} // namespace Veldra
