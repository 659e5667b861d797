#pragma once

// Square grids of texels drawn into square grids of another size, the way a textured quad samples
// its texture: each new texel centre, moved by a scale and an offset in texture space, is filtered
// from the old texels. Both write into storage the caller owns, row after row, without a
// temporary copy of the result.

#include <array>
#include <cstdint>
#include <span>

namespace Veldra
{

/// Texture-space scale and offset a draw applies to its texture coordinates.
struct TexelMapping
{
    float scale = 1.0f;
    float offset = 0.0f;
};

/// Draws the `from` x `from` texels of `source` bilinearly into the `to` x `to` ones of `target`.
/// Texels past the old edge read the edge. A blend of values in 0..1 stays in 0..1.
template <class Texel>
void DrawBilinear(std::span<const Texel> source, int from, std::span<Texel> target, int to,
                  TexelMapping mapping);

/// Draws `source` into `target` taking for each new texel the old texel its centre falls in.
template <class Texel>
void DrawNearest(std::span<const Texel> source, int from, std::span<Texel> target, int to);

/// DrawNearest onto a target already filled with `background` (a new mask, all of one value):
/// new rows whose old row holds nothing else are left as they are, so a mostly empty grid costs
/// little more than one look at each old row.
template <class Texel>
void DrawNearestOver(std::span<const Texel> source, int from, std::span<Texel> target, int to,
                     Texel background);

extern template void DrawBilinear<float>(std::span<const float>, int, std::span<float>, int, TexelMapping);
extern template void DrawBilinear<std::array<float, 4>>(std::span<const std::array<float, 4>>, int,
                                                        std::span<std::array<float, 4>>, int, TexelMapping);
extern template void DrawNearest<std::uint8_t>(std::span<const std::uint8_t>, int, std::span<std::uint8_t>,
                                               int);
extern template void DrawNearest<int>(std::span<const int>, int, std::span<int>, int);
extern template void DrawNearestOver<std::uint8_t>(std::span<const std::uint8_t>, int,
                                                   std::span<std::uint8_t>, int, std::uint8_t);

} // namespace Veldra
