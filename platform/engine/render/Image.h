#pragma once

#include "platform/engine/math/Color.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine
{

/// How an image stores one pixel.
enum class PixelFormat
{
    Rgb8,      ///< three bytes, 0..255 each; alpha reads as 1
    Rgba8,     ///< four bytes, 0..255 each
    RgbaFloat, ///< four 32-bit floats, unclamped (high dynamic range)
};

/// A picture in memory: tightly packed rows, the first row is the top one.
///
/// GL reads back bottom-up; callers turn such data with FlipVertically() so every image the engine
/// hands around has one row order. Pixels outside the image read as transparent black and writes
/// to them are ignored, so a caller's off-by-one never corrupts memory.
class Image
{
public:
    /// Largest width or height accepted, in pixels (the largest screenshot preset fits easily).
    static constexpr int MaxSize = 16384;

    /// An empty image (0 x 0).
    Image() = default;
    /// A width x height image of `format`, every byte zero. Sizes outside 1..MaxSize give an empty
    /// image and an error in the log.
    Image(int width, int height, PixelFormat format);

    /// Width in pixels.
    int Width() const { return m_width; }
    /// Height in pixels.
    int Height() const { return m_height; }
    /// Storage format of each pixel.
    PixelFormat Format() const { return m_format; }
    /// True when the image holds no pixels.
    bool Empty() const { return m_width == 0 || m_height == 0; }

    /// Channels per pixel of `format`: 3 or 4.
    static int Channels(PixelFormat format);
    /// Bytes per pixel of `format`: 3, 4 or 16.
    static std::size_t BytesPerPixel(PixelFormat format);
    /// Bytes of one row of this image.
    std::size_t RowBytes() const { return static_cast<std::size_t>(m_width) * BytesPerPixel(m_format); }

    /// The pixel bytes, Height() rows of RowBytes() each, top row first.
    std::uint8_t* Data() { return m_bytes.data(); }
    /// The pixel bytes, Height() rows of RowBytes() each, top row first.
    const std::uint8_t* Data() const { return m_bytes.data(); }
    /// Total number of pixel bytes.
    std::size_t ByteSize() const { return m_bytes.size(); }

    /// The pixel at column x, row y (0 = top) as 0..1 channels for 8-bit formats; outside the image
    /// transparent black.
    Color GetPixel(int x, int y) const;
    /// Sets the pixel at column x, row y (0 = top). 8-bit formats clamp to 0..1 and round; outside
    /// the image nothing happens.
    void SetPixel(int x, int y, const Color& color);

    /// Reverses the row order in place (bottom-up data becomes top-down and back).
    void FlipVertically();

    /// A copy in `format`: 8-bit to float divides by 255, float to 8-bit clamps to 0..1 (NaN to 0),
    /// a missing alpha becomes 1. No colour-space conversion is applied.
    Image Converted(PixelFormat format) const;

private:
    int m_width = 0;
    int m_height = 0;
    PixelFormat m_format = PixelFormat::Rgba8;
    std::vector<std::uint8_t> m_bytes;
};

} // namespace engine
