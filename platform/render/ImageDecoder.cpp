/*
 * Turns the bytes of an image file into an Image. Read loads a file into memory and passes it to
 * Decode, which looks at the leading bytes and picks the OpenEXR or the stb path. Both paths check
 * the size against Image::MaxSize before they allocate the Image. OpenEXR reports trouble by
 * throwing and stb by its return value; Decode catches the first, and both end as a logged error
 * and an empty result.
 */
#include "platform/render/ImageDecoder.h"

#include "platform/engine/Log.h"

#include <OpenEXR/ImfFrameBuffer.h>
#include <OpenEXR/ImfHeader.h>
#include <OpenEXR/ImfIO.h>
#include <OpenEXR/ImfInputFile.h>
#include <climits>
#include <cstring>
#include <exception>
#include <fstream>
#include <iterator>
#include <stb_image.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine
{
namespace
{
/// Serves OpenEXR reads from bytes already in memory.
class MemoryIStream final : public Imf::IStream
{
public:
    explicit MemoryIStream(std::span<const std::uint8_t> bytes) : Imf::IStream("memory"), m_bytes(bytes) {}

    bool read(char c[], int n) override
    {
        // seekg accepts any position, so the position is compared with the size first; otherwise
        // the subtraction could wrap around to a huge number. With 10 bytes and the position at 8,
        // reading 2 succeeds and reading 3 throws.
        if (n < 0 || m_position > m_bytes.size() || static_cast<std::size_t>(n) > m_bytes.size() - m_position)
            throw std::runtime_error("unexpected end of EXR data");
        std::memcpy(c, m_bytes.data() + m_position, static_cast<std::size_t>(n));
        m_position += static_cast<std::size_t>(n);
        // OpenEXR expects false once the read has consumed the last byte; that is not an error.
        return m_position < m_bytes.size();
    }
    uint64_t tellg() override { return m_position; }
    void seekg(uint64_t pos) override { m_position = static_cast<std::size_t>(pos); }

private:
    // A view only, so the caller's bytes must outlive the stream.
    std::span<const std::uint8_t> m_bytes;
    std::size_t m_position = 0;
};

// Input shorter than four bytes is not EXR and goes on to stb, which rejects what it does not
// recognise.
bool IsExr(std::span<const std::uint8_t> bytes)
{
    static constexpr std::uint8_t magic[4] = {0x76, 0x2f, 0x31, 0x01};
    return bytes.size() >= 4 && std::memcmp(bytes.data(), magic, 4) == 0;
}

std::optional<Image> DecodeExr(std::span<const std::uint8_t> bytes)
{
    MemoryIStream stream(bytes);
    Imf::InputFile file(stream);
    const Imath::Box2i window = file.header().dataWindow();
    // The window's bounds are inclusive, hence the + 1: 0 to 1919 is 1920 wide. The sum is done in
    // long long because the difference of two int bounds can overflow an int.
    const long long width = static_cast<long long>(window.max.x) - window.min.x + 1;
    const long long height = static_cast<long long>(window.max.y) - window.min.y + 1;
    if (width < 1 || height < 1 || width > Image::MaxSize || height > Image::MaxSize)
    {
        Log::Error("EXR image size " + std::to_string(width) + " x " + std::to_string(height) +
                   " is not supported");
        return std::nullopt;
    }
    Image image(static_cast<int>(width), static_cast<int>(height), PixelFormat::RgbaFloat);

    // OpenEXR addresses slices by absolute data-window coordinates, so the base pointer is shifted
    // back by the window origin; only in-window addresses are ever touched.
    const std::size_t xStride = 4 * sizeof(float);
    const std::size_t yStride = xStride * static_cast<std::size_t>(width);
    // With the window starting at (2, 1) and a width of 4, the strides are 16 and 64 and the
    // origin is 2 * 16 + 1 * 64 = 96. Pixel (2, 1) then lands on base + 96, the first byte of the
    // image.
    const std::ptrdiff_t origin =
        static_cast<std::ptrdiff_t>(window.min.x) * static_cast<std::ptrdiff_t>(xStride) +
        static_cast<std::ptrdiff_t>(window.min.y) * static_cast<std::ptrdiff_t>(yStride);
    char* base = reinterpret_cast<char*>(image.Data()) - origin;
    const char* const names[4] = {"R", "G", "B", "A"};
    Imf::FrameBuffer frameBuffer;
    // The slices ask for FLOAT, so OpenEXR converts channels stored as half or integer. The last
    // argument is the fill value for a channel the file lacks: 1 for alpha, 0 for colour.
    for (int c = 0; c < 4; ++c)
        frameBuffer.insert(names[c], Imf::Slice(Imf::FLOAT, base + c * sizeof(float), xStride, yStride, 1, 1,
                                                c == 3 ? 1.0 : 0.0));
    file.setFrameBuffer(frameBuffer);
    file.readPixels(window.min.y, window.max.y);
    return image;
}

std::optional<Image> DecodeStb(std::span<const std::uint8_t> bytes)
{
    // stb takes the length as an int, so a larger size would be cut by the cast below.
    if (bytes.size() > static_cast<std::size_t>(INT_MAX))
    {
        Log::Error("Image data of " + std::to_string(bytes.size()) + " bytes is too large to decode");
        return std::nullopt;
    }
    const int length = static_cast<int>(bytes.size());
    int width = 0;
    int height = 0;
    int channels = 0;
    // Parses only the header, so an unsupported size is turned away before stb allocates and
    // decodes the pixels.
    if (stbi_info_from_memory(bytes.data(), length, &width, &height, &channels) == 0)
    {
        Log::Error(std::string("Could not decode image: ") + stbi_failure_reason());
        return std::nullopt;
    }
    if (width < 1 || height < 1 || width > Image::MaxSize || height > Image::MaxSize)
    {
        Log::Error("Image size " + std::to_string(width) + " x " + std::to_string(height) +
                   " is not supported");
        return std::nullopt;
    }
    // Only three-channel files become Rgb8. A grey file reports 1 channel, so wanted is 4 and stb
    // repeats the grey in R, G and B and sets alpha to 255.
    const PixelFormat format = channels == 3 ? PixelFormat::Rgb8 : PixelFormat::Rgba8;
    const int wanted = Image::Channels(format);
    // On return channels holds the file's own count, not the count delivered; the layout of pixels
    // follows wanted.
    stbi_uc* pixels = stbi_load_from_memory(bytes.data(), length, &width, &height, &channels, wanted);
    if (pixels == nullptr)
    {
        Log::Error(std::string("Could not decode image: ") + stbi_failure_reason());
        return std::nullopt;
    }
    Image image(width, height, format);
    std::memcpy(image.Data(), pixels, image.ByteSize());
    stbi_image_free(pixels);
    return image;
}
} // namespace

std::optional<Image> ImageDecoder::Read(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        Log::Error("Could not open image \"" + path.string() + "\"");
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    try
    {
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    catch (const std::exception& e)
    {
        Log::Error("Could not read image \"" + path.string() + "\": " + e.what());
        return std::nullopt;
    }
    if (in.bad())
    {
        Log::Error("Could not read image \"" + path.string() + "\"");
        return std::nullopt;
    }
    // Decode logs the cause but knows no file name, so the path is logged here as a second line.
    std::optional<Image> image = Decode(bytes);
    if (!image)
        Log::Error("Image \"" + path.string() + "\" was not loaded");
    return image;
}

std::optional<Image> ImageDecoder::Decode(std::span<const std::uint8_t> bytes)
{
    try
    {
        // Both decoders run inside the try block, so an exception from OpenEXR or from a failed
        // allocation becomes an empty result.
        return IsExr(bytes) ? DecodeExr(bytes) : DecodeStb(bytes);
    }
    catch (const std::exception& e)
    {
        Log::Error(std::string("Could not decode image: ") + e.what());
    }
    catch (...)
    {
        Log::Error("Could not decode image");
    }
    return std::nullopt;
}

} // namespace engine
