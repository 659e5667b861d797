#pragma once

#include <cstdint>

namespace Veldra
{

/// Colour scheme of the tooltip box.
enum class TooltipTheme : std::int32_t
{
    Light = 0,
    Dark = 1,
};

} // namespace Veldra
