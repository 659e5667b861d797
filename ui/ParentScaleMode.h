#pragma once

#include <cstdint>

namespace Veldra
{

/// How a parent scaler sizes its panels to the canvas height.
enum class ParentScaleMode : std::int32_t
{
    FullScreen = 0, ///< the full canvas height
    PartScreen = 1, ///< the canvas height, at most the scaler's maximum
};

} // namespace Veldra
