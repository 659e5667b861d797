/*
 * Hashes the four lattice corners round a point to values and blends them smoothly, wrapping the
 * corners so the pattern repeats.
 */
#include "platform/render/TilingNoise.h"

#include <cmath>

namespace engine
{

float TilingNoise(float x, float y, int period, std::uint32_t seed)
{
    const auto hash = [period, seed](int i, int j)
    {
        // The double remainder also wraps negative corners: with period 4, -1 becomes 3 and 4
        // becomes 0. The period must be positive.
        std::uint32_t h = static_cast<std::uint32_t>((i % period + period) % period) * 73856093u ^
                          static_cast<std::uint32_t>((j % period + period) % period) * 19349663u ^ seed;
        h ^= h >> 13;
        h *= 0x5bd1e995u;
        h ^= h >> 15;
        return static_cast<float>(h & 0xFFFFu) / 65535.0f;
    };
    const int i = static_cast<int>(std::floor(x)), j = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(i), fy = y - static_cast<float>(j);
    // This curve is flat at both ends, so slopes meet without a crease at cell borders.
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const float a = hash(i, j), b = hash(i + 1, j), c = hash(i, j + 1), e = hash(i + 1, j + 1);
    return (a + (b - a) * sx) + ((c + (e - c) * sx) - (a + (b - a) * sx)) * sy;
}

} // namespace engine
