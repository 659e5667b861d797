#include "platform/render/ImageEncoder.h"

#include "platform/engine/Log.h"
#include "platform/engine/Quoted.h"
#include "platform/engine/files/SafeFile.h"

#include <Imath/half.h>
#include <OpenEXR/ImfChannelList.h>
#include <OpenEXR/ImfFrameBuffer.h>
#include <OpenEXR/ImfHeader.h>
#include <OpenEXR/ImfIO.h>
#include <OpenEXR/ImfOutputFile.h>
#include <OpenEXR/ImfThreading.h>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <mutex>
#include <stb_image_write.h>
#include <string>
#include <system_error>
#include <thread>

namespace engine
{
namespace
{
namespace fs = std::filesystem;

std::string FormatName(ImageFormat format)
{
    switch (format)
    {
    case ImageFormat::Exr:
        return "EXR";
    case ImageFormat::Jpg:
        return "JPG";
    case ImageFormat::Png:
        return "PNG";
    case ImageFormat::Tga:
        return "TGA";
    }
    return "unknown";
}

// stb calls this from C code, so nothing may propagate out of it; a failed append is remembered and
// turns the whole encode into a failure.
struct StbSink
{
    std::vector<std::uint8_t> bytes;
    bool failed = false;
};

void AppendToSink(void* context, void* data, int size)
{
    auto* sink = static_cast<StbSink*>(context);
    if (sink->failed || size <= 0)
        return;
    try
    {
        const auto* begin = static_cast<const std::uint8_t*>(data);
        sink->bytes.insert(sink->bytes.end(), begin, begin + size);
    }
    catch (...)
    {
        sink->failed = true;
    }
}

/// Grows a byte vector as OpenEXR writes; the writer seeks back to patch the line offset table.
class MemoryOStream final : public Imf::OStream
{
public:
    MemoryOStream() : Imf::OStream("memory") {}

    void write(const char c[], int n) override
    {
        const std::size_t end = m_position + static_cast<std::size_t>(n);
        if (end > m_bytes.size())
            m_bytes.resize(end);
        std::memcpy(m_bytes.data() + m_position, c, static_cast<std::size_t>(n));
        m_position = end;
    }
    uint64_t tellp() override { return m_position; }
    void seekp(uint64_t pos) override { m_position = static_cast<std::size_t>(pos); }

    std::vector<std::uint8_t> Take() { return std::move(m_bytes); }

private:
    std::vector<std::uint8_t> m_bytes;
    std::size_t m_position = 0;
};

void EnableExrThreads()
{
    // ZIP compression of a full-size shot is several times faster on the pool; without this call
    // OpenEXR compresses on the calling thread alone.
    static std::once_flag once;
    std::call_once(once,
                   []
                   {
                       const unsigned cores = std::thread::hardware_concurrency();
                       if (cores > 1)
                           Imf::setGlobalThreadCount(static_cast<int>(std::min(cores, 16u)));
                   });
}

std::optional<std::vector<std::uint8_t>> EncodeExr(const Image& image, const ImageEncodeSettings& settings)
{
    EnableExrThreads();
    const Image pixels = image.Converted(PixelFormat::RgbaFloat);
    const int width = pixels.Width();
    const int height = pixels.Height();
    const char* const names[4] = {"R", "G", "B", "A"};

    std::vector<half> halves;
    const Imf::PixelType type = settings.exrHalf ? Imf::HALF : Imf::FLOAT;
    char* base = nullptr;
    std::size_t channelBytes = sizeof(float);
    if (settings.exrHalf)
    {
        halves.resize(pixels.ByteSize() / sizeof(float));
        for (std::size_t i = 0; i < halves.size(); ++i)
        {
            float value = 0.0f;
            std::memcpy(&value, pixels.Data() + i * sizeof(float), sizeof(float));
            halves[i] = half(value);
        }
        base = reinterpret_cast<char*>(halves.data());
        channelBytes = sizeof(half);
    }
    else
    {
        // OpenEXR only reads from the slices it is given when writing.
        base = const_cast<char*>(reinterpret_cast<const char*>(pixels.Data()));
    }

    Imf::Header header(width, height);
    header.compression() = Imf::ZIP_COMPRESSION;
    Imf::FrameBuffer frameBuffer;
    const std::size_t xStride = 4 * channelBytes;
    const std::size_t yStride = xStride * static_cast<std::size_t>(width);
    for (int c = 0; c < 4; ++c)
    {
        header.channels().insert(names[c], Imf::Channel(type));
        frameBuffer.insert(names[c], Imf::Slice(type, base + c * channelBytes, xStride, yStride));
    }

    MemoryOStream stream;
    {
        // The file writes its offset table when destroyed, so it must be gone before taking the bytes.
        Imf::OutputFile file(stream, header);
        file.setFrameBuffer(frameBuffer);
        file.writePixels(height);
    }
    return stream.Take();
}

std::optional<std::vector<std::uint8_t>> EncodeStb(const Image& image, ImageFormat format,
                                                   const ImageEncodeSettings& settings)
{
    // The JPEG writer ignores a fourth channel, so it is handed RGB; the others keep alpha when the
    // image has it.
    PixelFormat target = image.Format() == PixelFormat::Rgb8 ? PixelFormat::Rgb8 : PixelFormat::Rgba8;
    if (format == ImageFormat::Jpg)
        target = PixelFormat::Rgb8;
    const Image converted = image.Format() == target ? Image() : image.Converted(target);
    const Image& pixels = image.Format() == target ? image : converted;

    const int channels = Image::Channels(target);
    StbSink sink;
    int ok = 0;
    switch (format)
    {
    case ImageFormat::Png:
        ok = stbi_write_png_to_func(AppendToSink, &sink, pixels.Width(), pixels.Height(), channels,
                                    pixels.Data(), static_cast<int>(pixels.RowBytes()));
        break;
    case ImageFormat::Jpg:
        ok = stbi_write_jpg_to_func(AppendToSink, &sink, pixels.Width(), pixels.Height(), channels,
                                    pixels.Data(), std::clamp(settings.jpgQuality, 1, 100));
        break;
    case ImageFormat::Tga:
        ok = stbi_write_tga_to_func(AppendToSink, &sink, pixels.Width(), pixels.Height(), channels,
                                    pixels.Data());
        break;
    case ImageFormat::Exr:
        break;
    }
    if (ok == 0 || sink.failed || sink.bytes.empty())
        return std::nullopt;
    return std::move(sink.bytes);
}

bool WriteBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes)
{
    // Callers decide where pictures may go: a missing folder is their error, not made here.
    std::error_code error;
    const fs::path folder = path.parent_path();
    if (!folder.empty() && !fs::is_directory(folder, error))
    {
        Log::Error("Could not write image " + Quoted(path) + ": its folder does not exist");
        return false;
    }
    // The same atomic write as every other file the game keeps: a crash or a full disk leaves the
    // older picture of that name, never a torn one.
    const std::string failure = engine::WriteFileAtomically(
        path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    if (failure.empty())
        return true;
    Log::Error("Could not write image " + Quoted(path) + ": " + failure);
    return false;
}
} // namespace

std::optional<std::vector<std::uint8_t>> ImageEncoder::Encode(const Image& image, ImageFormat format,
                                                              const ImageEncodeSettings& settings)
{
    if (image.Empty())
    {
        Log::Error("Cannot encode an empty image as " + FormatName(format));
        return std::nullopt;
    }
    try
    {
        std::optional<std::vector<std::uint8_t>> bytes =
            format == ImageFormat::Exr ? EncodeExr(image, settings) : EncodeStb(image, format, settings);
        if (!bytes)
            Log::Error("The " + FormatName(format) + " encoder failed on a " + std::to_string(image.Width()) +
                       " x " + std::to_string(image.Height()) + " image");
        return bytes;
    }
    catch (const std::exception& e)
    {
        Log::Error("The " + FormatName(format) + " encoder failed: " + e.what());
    }
    catch (...)
    {
        Log::Error("The " + FormatName(format) + " encoder failed");
    }
    return std::nullopt;
}

bool ImageEncoder::Write(const Image& image, const fs::path& path, ImageFormat format,
                         const ImageEncodeSettings& settings)
{
    std::optional<std::vector<std::uint8_t>> bytes = Encode(image, format, settings);
    if (!bytes)
    {
        Log::Error("Image " + Quoted(path) + " was not written");
        return false;
    }
    return WriteBytes(path, *bytes);
}

std::string_view ImageEncoder::Extension(ImageFormat format)
{
    switch (format)
    {
    case ImageFormat::Exr:
        return ".exr";
    case ImageFormat::Jpg:
        return ".jpg";
    case ImageFormat::Png:
        return ".png";
    case ImageFormat::Tga:
        return ".tga";
    }
    return ".png";
}

} // namespace engine
