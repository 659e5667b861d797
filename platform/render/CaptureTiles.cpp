#include "platform/render/CaptureTiles.h"

#include <algorithm>

namespace engine
{
namespace
{
/// Scales and shifts normalised device coordinates so [lo, hi] of the whole view fills -1..1.
void NarrowAxis(Matrix4& crop, int axis, float lo, float hi)
{
    crop.At(axis, axis) = 2.0f / (hi - lo);
    // Applied after the projection, before the division by w: the shift is scaled by w.
    crop.At(axis, 3) = -(hi + lo) / (hi - lo);
}
} // namespace

std::vector<CaptureTile> CaptureTiles::Split(int width, int height, int maxTile)
{
    std::vector<CaptureTile> tiles;
    if (width < 1 || height < 1 || maxTile < 1)
        return tiles;
    for (int top = 0; top < height; top += maxTile)
        for (int x = 0; x < width; x += maxTile)
        {
            CaptureTile tile;
            tile.x = x;
            tile.top = top;
            tile.width = std::min(maxTile, width - x);
            tile.height = std::min(maxTile, height - top);
            const auto w = static_cast<float>(width);
            const auto h = static_cast<float>(height);
            // Clip space runs bottom-up while rows count from the top.
            const int bottom = height - (top + tile.height);
            NarrowAxis(tile.crop, 0, static_cast<float>(x) / w * 2.0f - 1.0f,
                       static_cast<float>(x + tile.width) / w * 2.0f - 1.0f);
            NarrowAxis(tile.crop, 1, static_cast<float>(bottom) / h * 2.0f - 1.0f,
                       static_cast<float>(bottom + tile.height) / h * 2.0f - 1.0f);
            tiles.push_back(tile);
        }
    return tiles;
}

} // namespace engine
