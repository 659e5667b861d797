/*
 * Stores pixels as raw bytes and translates between each storage format and a float Color through
 * one pair of helpers, ReadPixel and WritePixel. GetPixel, SetPixel and Converted go through that
 * pair, so they share the same clamping and rounding. The constructor sets the dimensions only
 * once they pass the range check, and the offsets into the bytes are computed from them.
 */
#include "platform/engine/render/Image.h"

#include "platform/engine/Log.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace engine
{
namespace
{
std::uint8_t ToByte(float value)
{
    // NaN fails both comparisons and lands on 0 instead of an undefined conversion.
    if (!(value > 0.0f))
        return 0;
    if (value >= 1.0f)
        return 255;
    // Rounding to nearest lets a byte survive the trip through FromByte and back, where truncation
    // could lose a step. An input of 0.5 gives 127.5 and is stored as 128.
    return static_cast<std::uint8_t>(std::lround(value * 255.0f));
}

float FromByte(std::uint8_t value)
{
    return static_cast<float>(value) / 255.0f;
}

Color ReadPixel(const std::uint8_t* pixel, PixelFormat format)
{
    switch (format)
    {
    case PixelFormat::Rgb8:
        return {FromByte(pixel[0]), FromByte(pixel[1]), FromByte(pixel[2]), 1.0f};
    case PixelFormat::Rgba8:
        return {FromByte(pixel[0]), FromByte(pixel[1]), FromByte(pixel[2]), FromByte(pixel[3])};
    case PixelFormat::RgbaFloat:
    {
        // Copying the bytes avoids reading floats through a byte pointer, which would break
        // aliasing rules and might be misaligned.
        float channels[4];
        std::memcpy(channels, pixel, sizeof(channels));
        return {channels[0], channels[1], channels[2], channels[3]};
    }
    }
    return Color::Clear();
}

void WritePixel(std::uint8_t* pixel, PixelFormat format, const Color& color)
{
    switch (format)
    {
    case PixelFormat::Rgb8:
        pixel[0] = ToByte(color.r);
        pixel[1] = ToByte(color.g);
        pixel[2] = ToByte(color.b);
        return;
    case PixelFormat::Rgba8:
        pixel[0] = ToByte(color.r);
        pixel[1] = ToByte(color.g);
        pixel[2] = ToByte(color.b);
        pixel[3] = ToByte(color.a);
        return;
    case PixelFormat::RgbaFloat:
    {
        const float channels[4] = {color.r, color.g, color.b, color.a};
        std::memcpy(pixel, channels, sizeof(channels));
        return;
    }
    }
}
} // namespace

Image::Image(int width, int height, PixelFormat format) : m_format(format)
{
    // A refused size leaves width and height at 0 but keeps the requested format. At the upper
    // limit a float image takes 16384 x 16384 x 16 bytes, which is 4 GiB.
    if (width < 1 || height < 1 || width > MaxSize || height > MaxSize)
    {
        Log::Error("Image size " + std::to_string(width) + " x " + std::to_string(height) +
                   " is outside 1.." + std::to_string(MaxSize) + "; the image stays empty");
        return;
    }
    m_width = width;
    m_height = height;
    // RowBytes() reads m_width and m_format, so both must be set before this line.
    m_bytes.assign(RowBytes() * static_cast<std::size_t>(height), 0);
}

int Image::Channels(PixelFormat format)
{
    return format == PixelFormat::Rgb8 ? 3 : 4;
}

std::size_t Image::BytesPerPixel(PixelFormat format)
{
    switch (format)
    {
    case PixelFormat::Rgb8:
        return 3;
    case PixelFormat::Rgba8:
        return 4;
    case PixelFormat::RgbaFloat:
        return 4 * sizeof(float);
    }
    return 4;
}

Color Image::GetPixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return Color::Clear();
    // Widening before the multiplication keeps large images from overflowing int. In an Rgb8 image
    // 10 pixels wide, pixel (2, 1) starts at 1 * 30 + 2 * 3 = 36.
    const std::size_t offset =
        static_cast<std::size_t>(y) * RowBytes() + static_cast<std::size_t>(x) * BytesPerPixel(m_format);
    return ReadPixel(m_bytes.data() + offset, m_format);
}

void Image::SetPixel(int x, int y, const Color& color)
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return;
    const std::size_t offset =
        static_cast<std::size_t>(y) * RowBytes() + static_cast<std::size_t>(x) * BytesPerPixel(m_format);
    WritePixel(m_bytes.data() + offset, m_format, color);
}

void Image::FlipVertically()
{
    const std::size_t rowBytes = RowBytes();
    // Rows swap in pairs towards the middle: with 5 rows, 0 trades with 4 and 1 with 3, while row
    // 2 stays. An empty image starts with bottom at -1, so the loop never runs.
    for (int top = 0, bottom = m_height - 1; top < bottom; ++top, --bottom)
    {
        std::swap_ranges(m_bytes.begin() + static_cast<std::ptrdiff_t>(top * rowBytes),
                         m_bytes.begin() + static_cast<std::ptrdiff_t>((top + 1) * rowBytes),
                         m_bytes.begin() + static_cast<std::ptrdiff_t>(bottom * rowBytes));
    }
}

Image Image::Converted(PixelFormat format) const
{
    if (format == m_format)
        return *this;
    Image result;
    // The sized constructor would log an error for 0 x 0, so an empty image only takes over the
    // format.
    if (Empty())
    {
        result.m_format = format;
        return result;
    }
    result = Image(m_width, m_height, format);
    const std::size_t pixels = static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height);
    const std::size_t fromStride = BytesPerPixel(m_format);
    const std::size_t toStride = BytesPerPixel(format);
    const std::uint8_t* from = m_bytes.data();
    std::uint8_t* to = result.m_bytes.data();
    // Rows have no padding, so a single run over all pixels covers the image. Going to Rgb8 drops
    // alpha without blending it into the colour.
    for (std::size_t i = 0; i < pixels; ++i, from += fromStride, to += toStride)
        WritePixel(to, format, ReadPixel(from, m_format));
    return result;
}

} // namespace engine
