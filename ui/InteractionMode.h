#pragma once

#include <cstdint>

namespace Veldra
{

/// Which tooltip triggers react to the pointer.
enum class InteractionMode : std::int32_t
{
    UI = 0,           ///< user-interface controls only
    SceneObjects = 1, ///< scene objects under the mouse only
    Both = 2,
};

} // namespace Veldra
