#pragma once

#include <algorithm>
#include <cmath>

namespace engine::vehicle
{

/// A driver's input kept inside its range; a value that is not a number reads as released (0).
inline float CleanInput(float value, float low, float high)
{
    return std::isfinite(value) ? std::clamp(value, low, high) : 0.0f;
}

} // namespace engine::vehicle
