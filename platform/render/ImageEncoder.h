#pragma once

#include "platform/engine/render/Image.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace engine
{

/// File formats an image can be encoded in.
enum class ImageFormat
{
    Exr, ///< OpenEXR, ZIP compressed, RGBA float or half
    Jpg, ///< JPEG, RGB only (alpha is dropped)
    Png, ///< PNG, RGB or RGBA as stored
    Tga, ///< Targa, RGB or RGBA as stored, run-length compressed
};

/// Tunables of the encoders; the defaults are what screenshots use.
struct ImageEncodeSettings
{
    /// JPEG quality, 1..100 (values outside are clamped).
    int jpgQuality = 100;
    /// EXR channels as 16-bit halves instead of 32-bit floats (half the size, about 3 digits).
    bool exrHalf = false;
};

/// Encodes images with real encoders: PNG, JPG and TGA through stb, EXR through OpenEXR.
///
/// 8-bit formats take the image as 0..1 values; a float image is clamped into that range, no tone
/// mapping. EXR takes the values as they are; an 8-bit image is divided by 255. Nothing here throws:
/// failures are logged as errors and reported by the return value.
class ImageEncoder
{
public:
    /// Encodes `image` as `format` into the bytes of a complete file, or nothing (logged) when the
    /// image is empty or the encoder fails.
    static std::optional<std::vector<std::uint8_t>> Encode(const Image& image, ImageFormat format,
                                                           const ImageEncodeSettings& settings = {});

    /// Encodes `image` and writes the file at `path`, replacing it. The folder must exist. Returns
    /// false and logs an error when encoding or writing fails; a half-written file is removed.
    static bool Write(const Image& image, const std::filesystem::path& path, ImageFormat format,
                      const ImageEncodeSettings& settings = {});

    /// The usual file extension of `format`, with the dot: ".exr", ".jpg", ".png" or ".tga".
    static std::string_view Extension(ImageFormat format);
};

} // namespace engine
