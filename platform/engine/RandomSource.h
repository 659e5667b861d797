#pragma once

#include <cstdint>
#include <random>

namespace engine
{

/// The engine's one source of random numbers. Seeded once (the game's --seed), so a run with the
/// same seed draws the same numbers in the same order. Main thread only.
class RandomSource
{
public:
    explicit RandomSource(std::uint64_t seed = 1) { Seed(seed); }

    /// Restarts the sequence from `seed`.
    void Seed(std::uint64_t seed);
    std::uint64_t CurrentSeed() const { return m_seed; }
    /// A float in [min, max); min when the range is empty or reversed.
    float Range(float min, float max);
    /// An integer in [min, max) (the upper bound excluded); min when the range is empty.
    int RangeInt(int min, int max);
    /// A float in [0, 1).
    float Value() { return Range(0.0f, 1.0f); }

private:
    std::uint64_t m_seed = 1;
    std::mt19937_64 m_generator;
};

} // namespace engine
