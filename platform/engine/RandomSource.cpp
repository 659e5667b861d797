#include "platform/engine/RandomSource.h"

namespace engine
{

void RandomSource::Seed(std::uint64_t seed)
{
    m_seed = seed;
    m_generator.seed(seed);
}

float RandomSource::Range(float min, float max)
{
    if (!(max > min))
        return min;
    // The standard distributions differ between library versions; the scaling below does not.
    const double unit = static_cast<double>(m_generator() >> 11) * 0x1.0p-53;
    const float value = min + static_cast<float>(unit * (static_cast<double>(max) - min));
    return value < max ? value : min;
}

int RandomSource::RangeInt(int min, int max)
{
    if (max <= min)
        return min;
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    // Rejection keeps every value equally likely.
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    std::uint64_t draw = m_generator();
    while (draw >= limit)
        draw = m_generator();
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(draw % span));
}

} // namespace engine
