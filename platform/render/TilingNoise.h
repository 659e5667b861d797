#pragma once

#include <cstdint>

namespace engine
{

/// Smooth value noise that repeats every `period` cells in x and y, 0..1: the source of the
/// procedural pictures (clouds, terrain grain) that must tile without a seam.
float TilingNoise(float x, float y, int period, std::uint32_t seed);

} // namespace engine
