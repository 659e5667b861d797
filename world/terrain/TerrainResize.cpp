// Resolution changes of a terrain's heightmap, hole mask, splat maps and detail grid that keep
// their content: heights and weights are drawn bilinearly (GridResample.h), holes and densities
// take the nearest old texel. The scale and offset put the first and last new texels exactly onto
// the first and last old ones. Each result is written once, straight into the terrain's new storage.

#include "platform/engine/Log.h"
#include "platform/engine/physics/Terrain.h"
#include "world/terrain/GridResample.h"
#include "world/terrain/TerrainHelper.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace Veldra
{

using engine::Terrain;

namespace
{

/// The heightmap draw: scale e T and offset 0.5 / R - 0.5 e with e = (R - 1) / (T - 1) / R, the
/// offset worked out in double precision before it is rounded to float.
TexelMapping HeightmapMapping(int from, int to)
{
    const double e = static_cast<double>(from - 1) / (to - 1) / from;
    return {static_cast<float>(e * to), static_cast<float>(0.5 / from - 0.5 * e)};
}

/// The splat map draw: scale (1 - 1/w) / (1 - 1/T) and offset (1/w - scale/T) / 2. A one-texel
/// map has no first and last texels to pin (the scale would divide by zero): it takes the middle.
TexelMapping SplatMapping(int from, int to)
{
    if (to == 1)
        return {0.0f, 0.5f};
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

/// `densities` (`from` x `from`) drawn nearest into a new `to` x `to` grid.
std::vector<int> Nearest(const std::vector<int>& densities, int from, int to)
{
    std::vector<int> result(static_cast<std::size_t>(to) * to);
    DrawNearest<int>(densities, from, result, to);
    return result;
}

} // namespace

void TerrainHelper::ResizeHeightmap(Terrain* terrain, int targetResolution)
{
    if (Refuse("ResizeHeightmap", terrain, targetResolution, 2) ||
        Refuse("ResizeHeightmap", terrain, terrain->Resolution(), 2))
        return;
    const int from = terrain->Resolution();
    const int holesFrom = terrain->HolesResolution();
    // Keeps the world size; the new grid is flat and all ground until it is drawn into below.
    const Terrain::ReplacedHeightmap old = terrain->ReplaceHeightmap(targetResolution);
    DrawBilinear<float>(old.grid.Heights(), from, terrain->MutableGrid().MutableHeights(), targetResolution,
                        HeightmapMapping(from, targetResolution));

    // The new mask is all ground: only rows under old holes need drawing.
    if (old.solid.size() == static_cast<std::size_t>(holesFrom) * holesFrom)
        DrawNearestOver<std::uint8_t>(old.solid, holesFrom, terrain->MutableSurface().solid,
                                      terrain->HolesResolution(), 1);
    // Tells the collider and the renderer once.
    terrain->MarkChanged();
    terrain->Flush();
}

void TerrainHelper::ResizeSplatmaps(Terrain* terrain, int targetResolution)
{
    if (Refuse("ResizeSplatmaps", terrain, targetResolution, 1))
        return;
    // The old maps leave the terrain, which makes fresh ones at the new resolution to draw into.
    const std::vector<engine::SplatMap> old = std::move(terrain->MutableSurface().splatMaps);
    terrain->SetSplatResolution(targetResolution);
    std::vector<engine::SplatMap>& maps = terrain->MutableSurface().splatMaps;
    for (std::size_t i = 0; i < old.size() && i < maps.size(); ++i)
    {
        const engine::SplatMap& map = old[i];
        if (map.resolution < 1 ||
            map.weights.size() != static_cast<std::size_t>(map.resolution) * map.resolution)
            continue; // a malformed map starts over like a new one
        DrawBilinear<std::array<float, 4>>(map.weights, map.resolution, maps[i].weights, targetResolution,
                                           SplatMapping(map.resolution, targetResolution));
    }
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
                             ? Nearest(layer.densities, from, targetDetailRes)
                             : layer.densities);
    terrain->SetDetailResolution(targetDetailRes, resolutionPerPatch);
    if (from == 0 || targetDetailRes == 0)
        return; // nothing to carry over
    for (std::size_t i = 0; i < layers.size(); ++i)
        terrain->WriteDetailLayer(static_cast<int>(i), std::move(layers[i]));
}

} // namespace Veldra
