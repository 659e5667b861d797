#pragma once

#include "platform/engine/render/Image.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>

namespace engine
{

/// Reads image files back: PNG, JPG and TGA through stb, EXR through OpenEXR.
///
/// The format comes from the content, not the file name. 8-bit files give Rgb8 (no alpha in the
/// file) or Rgba8 (anything else, grey widened to RGB); EXR gives RgbaFloat with missing channels
/// as 0 (alpha as 1). Failures are logged as errors and give nothing; nothing here throws.
class ImageDecoder
{
public:
    /// The image in the file at `path`, or nothing when it cannot be read or decoded.
    static std::optional<Image> Read(const std::filesystem::path& path);

    /// The image encoded in `bytes` (a complete file), or nothing when it cannot be decoded.
    static std::optional<Image> Decode(std::span<const std::uint8_t> bytes);
};

} // namespace engine
