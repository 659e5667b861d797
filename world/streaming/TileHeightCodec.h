#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Veldra
{

/// How a tile file keeps its heights small: each sample quantised to 16 bits of the height range,
/// replaced by its difference from the plane through its left, lower and lower-left neighbours
/// (small on any smooth slope), the low and high bytes of those differences in two planes, and
/// the whole deflated with zlib. Decoding gives back exactly the quantised samples.
std::vector<unsigned char> EncodeTileHeights(const std::vector<float>& normalised, int resolution);

/// The `resolution` x `resolution` normalised heights of an encoded block; nothing, with the
/// reason in `error`, when the bytes do not inflate to exactly that many samples.
std::optional<std::vector<float>> DecodeTileHeights(const unsigned char* bytes, std::size_t length,
                                                    int resolution, std::string& error);

} // namespace Veldra
