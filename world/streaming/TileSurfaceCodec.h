#pragma once

#include "platform/engine/physics/TerrainSurface.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace Veldra
{

/// How a tile file keeps a terrain's surface small (docs/tile-format.md): texture layers, splat
/// weights quantised to bytes, detail densities as bytes, tree prototypes and instances with
/// positions in 16 bits, all in planes of like values and deflated with zlib. The hole mask, the
/// material template and the draw switches are not stored.
///
/// Nothing, with the reason in `error`, when a value cannot be stored: more than 255 layers,
/// detail layers or tree prototypes, a name longer than 255 bytes, a density outside 0..255, a
/// tree of an unknown prototype, off the terrain or scaled outside 0 .. 2.55, or maps whose sizes
/// disagree with their resolution.
std::optional<std::vector<unsigned char>> EncodeTileSurface(const engine::TerrainSurface& surface,
                                                            std::string& error);

/// The surface of an encoded block; nothing, with the reason in `error`, when the bytes do not
/// inflate or do not hold one consistent surface. Refuses before taking memory for more than the
/// bytes could hold.
std::optional<engine::TerrainSurface> DecodeTileSurface(const unsigned char* bytes, std::size_t length,
                                                        std::string& error);

} // namespace Veldra
