#include "world/streaming/TileHeightCodec.h"

#include <algorithm>
#include <cmath>
#include <zlib.h>

namespace Veldra
{
namespace
{
/// The plane through the left, lower and lower-left samples (those already known to a reader
/// going row by row); the edge rows and columns predict from their one known neighbour.
int Predict(const std::vector<std::uint16_t>& q, int resolution, int x, int z)
{
    const auto at = [&](int i, int j)
    { return static_cast<int>(q[static_cast<std::size_t>(j) * resolution + i]); };
    if (x == 0 && z == 0)
        return 0;
    if (z == 0)
        return at(x - 1, 0);
    if (x == 0)
        return at(0, z - 1);
    return at(x - 1, z) + at(x, z - 1) - at(x - 1, z - 1);
}

/// Small differences of either sign become small numbers: 0, -1, 1, -2 ... as 0, 1, 2, 3 ...
std::uint16_t ZigZag(std::uint16_t difference)
{
    const auto s = static_cast<std::int16_t>(difference);
    return static_cast<std::uint16_t>((static_cast<std::uint16_t>(s) << 1) ^
                                      static_cast<std::uint16_t>(s >> 15));
}

std::uint16_t UnZigZag(std::uint16_t z)
{
    return static_cast<std::uint16_t>((z >> 1) ^ static_cast<std::uint16_t>(-(z & 1)));
}
} // namespace

std::vector<unsigned char> EncodeTileHeights(const std::vector<float>& normalised, int resolution)
{
    const std::size_t count = normalised.size();
    std::vector<std::uint16_t> q(count);
    for (std::size_t i = 0; i < count; ++i)
        q[i] = static_cast<std::uint16_t>(std::lround(std::clamp(normalised[i], 0.0f, 1.0f) * 65535.0f));
    std::vector<unsigned char> planes(count * 2);
    for (int z = 0; z < resolution; ++z)
        for (int x = 0; x < resolution; ++x)
        {
            const std::size_t i = static_cast<std::size_t>(z) * resolution + x;
            const std::uint16_t residual =
                ZigZag(static_cast<std::uint16_t>(q[i] - Predict(q, resolution, x, z)));
            planes[i] = static_cast<unsigned char>(residual);
            planes[count + i] = static_cast<unsigned char>(residual >> 8);
        }
    uLongf packedLength = compressBound(static_cast<uLong>(planes.size()));
    std::vector<unsigned char> packed(packedLength);
    compress2(packed.data(), &packedLength, planes.data(), static_cast<uLong>(planes.size()), 1);
    packed.resize(packedLength);
    return packed;
}

std::optional<std::vector<float>> DecodeTileHeights(const unsigned char* bytes, std::size_t length,
                                                    int resolution, std::string& error)
{
    const std::size_t count = static_cast<std::size_t>(resolution) * static_cast<std::size_t>(resolution);
    // Deflate shrinks by at most about 1032 to 1: fewer bytes cannot hold the grid, so they are
    // refused before its memory is taken.
    if (length * 1032 < count * 2)
    {
        error = "heights too short for " + std::to_string(resolution) + " x " + std::to_string(resolution) +
                " samples";
        return std::nullopt;
    }
    std::vector<unsigned char> planes(count * 2);
    uLongf planesLength = static_cast<uLongf>(planes.size());
    // The output is bounded by the grid the header announced, so no input can make it grow.
    if (uncompress(planes.data(), &planesLength, bytes, static_cast<uLong>(length)) != Z_OK ||
        planesLength != planes.size())
    {
        error = "heights do not decompress to " + std::to_string(resolution) + " x " +
                std::to_string(resolution) + " samples";
        return std::nullopt;
    }
    std::vector<std::uint16_t> q(count);
    std::vector<float> heights(count);
    for (int z = 0; z < resolution; ++z)
        for (int x = 0; x < resolution; ++x)
        {
            const std::size_t i = static_cast<std::size_t>(z) * resolution + x;
            const auto residual = static_cast<std::uint16_t>(planes[i] | (planes[count + i] << 8));
            q[i] = static_cast<std::uint16_t>(UnZigZag(residual) + Predict(q, resolution, x, z));
            heights[i] = static_cast<float>(q[i]) / 65535.0f;
        }
    return heights;
}

} // namespace Veldra
