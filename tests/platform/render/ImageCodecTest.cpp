/*
 * Checks images in memory and their way through the encoder and decoder. The round-trip tests draw
 * a known gradient, write it to a temporary folder, read it back and compare pixel by pixel within
 * a tolerance set for each format. The failure tests feed in bad paths, empty images and damaged
 * bytes, and expect a logged error and a false or empty result, with existing files left as they
 * were.
 */
#include "platform/engine/Log.h"
#include "platform/engine/render/Image.h"
#include "platform/render/ImageDecoder.h"
#include "platform/render/ImageEncoder.h"
#include "support/TempFolder.h"

#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace
{
namespace fs = std::filesystem;
using engine::Color;
using engine::Image;
using engine::ImageDecoder;
using engine::ImageEncoder;
using engine::ImageEncodeSettings;
using engine::ImageFormat;
using engine::LogCapture;
using engine::LogLevel;
using engine::PixelFormat;

// Odd sizes, so row padding or a transposed row stride shows up as sheared pixels.
constexpr int Width = 67;
constexpr int Height = 33;

// Red rises to the right, green downwards and blue to the left, so swapped channels or axes change
// the picture. Scale leaves alpha out: it runs from 0.25 in the first row to 1 in the last, and
// stays in range for HDR gradients too.
Color GradientAt(int x, int y, float scale)
{
    const float u = static_cast<float>(x) / (Width - 1);
    const float v = static_cast<float>(y) / (Height - 1);
    return {u * scale, v * scale, (1.0f - u) * scale, 0.25f + 0.75f * v};
}

Image Gradient(PixelFormat format, float scale = 1.0f)
{
    Image image(Width, Height, format);
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x)
            image.SetPixel(x, y, GradientAt(x, y, scale));
    return image;
}

// Largest error of a single channel over the whole picture, not an average, so one wrong pixel is
// enough to fail. It walks the size of a; callers that compare a decoded file check its size
// beforehand or know it from the image they wrote.
float MaxDifference(const Image& a, const Image& b, bool compareAlpha)
{
    float worst = 0.0f;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
        {
            const Color p = a.GetPixel(x, y);
            const Color q = b.GetPixel(x, y);
            worst = std::max({worst, std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b),
                              compareAlpha ? std::abs(p.a - q.a) : 0.0f});
        }
    return worst;
}

class TempFolder : public testing::Test
{
protected:
    void SetUp() override { ASSERT_FALSE(m_folder.empty()) << "no temporary folder"; }

    testing_support::TempFolder m_temp;
    // Must stay below m_temp: members are initialised in the order of their declaration, and this
    // one reads the other's path.
    const fs::path m_folder = m_temp.Path();
};

TEST(ImageTest, FlipReversesRowsAndOutOfRangeAccessIsHarmless)
{
    Image image = Gradient(PixelFormat::Rgb8);
    const Image original = image;
    image.FlipVertically();
    EXPECT_EQ(image.GetPixel(5, 0), original.GetPixel(5, Height - 1));
    // With 33 rows, row 16 is the middle one and maps onto itself, while row 0 changes places with
    // row 32.
    EXPECT_EQ(image.GetPixel(5, Height / 2), original.GetPixel(5, Height / 2));
    image.FlipVertically();
    EXPECT_EQ(MaxDifference(image, original, true), 0.0f);

    // Without a check on x, this write would land on the first pixel of the next row, and the one
    // below it ahead of the buffer. Both must be ignored.
    image.SetPixel(Width, 0, Color::White());
    image.SetPixel(0, -1, Color::White());
    EXPECT_EQ(MaxDifference(image, original, true), 0.0f);
    EXPECT_EQ(image.GetPixel(-1, 0), Color::Clear());
}

TEST(ImageTest, ConversionToBytesClampsAndKeepsAlpha)
{
    Image hdr(2, 1, PixelFormat::RgbaFloat);
    hdr.SetPixel(0, 0, {3.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), 0.5f});
    hdr.SetPixel(1, 0, {0.5f, 1.0f, 0.0f, 1.0f});
    const Image bytes = hdr.Converted(PixelFormat::Rgba8);
    // 3 is clamped to 1, while -1 and NaN become 0. Alpha 0.5 is 127.5 of 255 and rounds up to
    // 128.
    EXPECT_EQ(bytes.GetPixel(0, 0), Color(1.0f, 0.0f, 0.0f, 128 / 255.0f));
    EXPECT_EQ(bytes.GetPixel(1, 0), Color(128 / 255.0f, 1.0f, 0.0f, 1.0f));
    // Rgb8 has no room for alpha, so it reads back as opaque.
    EXPECT_EQ(bytes.Converted(PixelFormat::Rgb8).GetPixel(0, 0), Color(1.0f, 0.0f, 0.0f, 1.0f));
}

TEST(ImageTest, SizeOutsideLimitsGivesEmptyImageAndError)
{
    LogCapture log;
    EXPECT_TRUE(Image(0, 10, PixelFormat::Rgba8).Empty());
    EXPECT_TRUE(Image(Image::MaxSize + 1, 1, PixelFormat::Rgba8).Empty());
    EXPECT_EQ(log.Lines().size(), 2u);
}

struct RoundTrip
{
    const char* name;
    ImageFormat format;
    PixelFormat source;
    ImageEncodeSettings settings;
    float scale;         // > 1 puts HDR values into the gradient
    PixelFormat decoded; // what the file gives back
    bool keepsAlpha;
    float tolerance; // per channel, 0..1 units
};

// GoogleTest finds this overload by the argument's type and prints the case name instead of the
// raw bytes of the struct.
void PrintTo(const RoundTrip& c, std::ostream* out)
{
    *out << c.name;
}

// Uses WithParamInterface because TempFolder already derives from testing::Test; TestWithParam
// would bring in that base a second time.
class ImageRoundTripTest : public TempFolder, public testing::WithParamInterface<RoundTrip>
{
};

TEST_P(ImageRoundTripTest, DecodesToTheSamePicture)
{
    const RoundTrip& c = GetParam();
    const Image image = Gradient(c.source, c.scale);
    const fs::path file = m_folder / (std::string("shot") + std::string(ImageEncoder::Extension(c.format)));
    LogCapture log;
    ASSERT_TRUE(ImageEncoder::Write(image, file, c.format, c.settings));
    EXPECT_TRUE(log.Lines().empty());
    // A default-constructed directory_iterator is the end, so the distance is the number of
    // entries in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_folder), fs::directory_iterator()),
              1); // no temporary left

    const std::optional<Image> decoded = ImageDecoder::Read(file);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->Width(), Width);
    EXPECT_EQ(decoded->Height(), Height);
    EXPECT_EQ(decoded->Format(), c.decoded);
    EXPECT_LE(MaxDifference(image, *decoded, c.keepsAlpha), c.tolerance);
    if (!c.keepsAlpha)
    {
        // This matters for the JPEG case, whose source has an alpha of about 0.32 in row 3: the
        // file must give back 1, not that value.
        EXPECT_EQ(decoded->GetPixel(3, 3).a, 1.0f);
    }

    // The in-memory encoding is the file's content.
    const std::optional<std::vector<std::uint8_t>> bytes = ImageEncoder::Encode(image, c.format, c.settings);
    ASSERT_TRUE(bytes.has_value());
    // Compares the lengths, not the bytes themselves.
    EXPECT_EQ(bytes->size(), fs::file_size(file));
}

// Lossless cases demand equality. PngFromFloat allows half a byte step, the most that rounding to
// 1/255 can lose, plus a little for float error. JPEG is lossy and gets 0.03, between 7 and 8 byte
// steps. ExrHalf holds values up to 4: half floats have ten fraction bits, so neighbours between 2
// and 4 lie 2/1024 apart, within the 4/1024 allowed. The case names become test names, which is
// why they contain letters only.
INSTANTIATE_TEST_SUITE_P(
    Formats, ImageRoundTripTest,
    testing::Values(
        RoundTrip{"Png", ImageFormat::Png, PixelFormat::Rgba8, {}, 1.0f, PixelFormat::Rgba8, true, 0.0f},
        RoundTrip{"PngRgb", ImageFormat::Png, PixelFormat::Rgb8, {}, 1.0f, PixelFormat::Rgb8, false, 0.0f},
        RoundTrip{"Tga", ImageFormat::Tga, PixelFormat::Rgba8, {}, 1.0f, PixelFormat::Rgba8, true, 0.0f},
        RoundTrip{"TgaRgb", ImageFormat::Tga, PixelFormat::Rgb8, {}, 1.0f, PixelFormat::Rgb8, false, 0.0f},
        RoundTrip{"Jpg", ImageFormat::Jpg, PixelFormat::Rgba8, {}, 1.0f, PixelFormat::Rgb8, false, 0.03f},
        RoundTrip{"PngFromFloat",
                  ImageFormat::Png,
                  PixelFormat::RgbaFloat,
                  {},
                  1.0f,
                  PixelFormat::Rgba8,
                  true,
                  0.501f / 255.0f},
        RoundTrip{"ExrFloat",
                  ImageFormat::Exr,
                  PixelFormat::RgbaFloat,
                  {},
                  4.0f,
                  PixelFormat::RgbaFloat,
                  true,
                  0.0f},
        RoundTrip{"ExrHalf",
                  ImageFormat::Exr,
                  PixelFormat::RgbaFloat,
                  {100, true},
                  4.0f,
                  PixelFormat::RgbaFloat,
                  true,
                  4.0f / 1024.0f},
        RoundTrip{"ExrFromBytes",
                  ImageFormat::Exr,
                  PixelFormat::Rgba8,
                  {},
                  1.0f,
                  PixelFormat::RgbaFloat,
                  true,
                  1e-6f}),
    [](const testing::TestParamInfo<RoundTrip>& info) { return std::string(info.param.name); });

using ImageWriteFailureTest = TempFolder;

TEST_F(ImageWriteFailureTest, UnwritablePathLogsAndReturnsFalse)
{
    const Image image = Gradient(PixelFormat::Rgba8);
    // The first target lies in a folder that does not exist, the second is itself a folder.
    for (const fs::path& target : {m_folder / "missing" / "shot.png", m_folder})
    {
        LogCapture log;
        EXPECT_FALSE(ImageEncoder::Write(image, target, ImageFormat::Png)) << target;
        ASSERT_EQ(log.Lines().size(), 1u) << target;
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
        EXPECT_NE(log.Lines()[0].text.find(target.string()), std::string::npos) << log.Lines()[0].text;
    }
    EXPECT_TRUE(fs::is_directory(m_folder));
    // Neither a temporary file nor the absent subfolder may have been created by the failed
    // writes.
    EXPECT_TRUE(fs::is_empty(m_folder));
}

TEST_F(ImageWriteFailureTest, FailedEncodeLeavesAnExistingFileAlone)
{
    const fs::path file = m_folder / "shot.exr";
    const Image image = Gradient(PixelFormat::RgbaFloat);
    ASSERT_TRUE(ImageEncoder::Write(image, file, ImageFormat::Exr));
    // Each format fails on the empty image while aiming at the same existing file, so a writer
    // that opened its target before encoding would destroy it.
    for (ImageFormat format : {ImageFormat::Exr, ImageFormat::Jpg, ImageFormat::Png, ImageFormat::Tga})
    {
        LogCapture log;
        EXPECT_FALSE(ImageEncoder::Write(Image(), file, format));
        EXPECT_FALSE(ImageEncoder::Encode(Image(), format).has_value());
        EXPECT_FALSE(log.Lines().empty());
    }
    const std::optional<Image> kept = ImageDecoder::Read(file);
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(MaxDifference(image, *kept, true), 0.0f);
}

TEST(ImageDecoderTest, DamagedDataIsAnErrorNotAnException)
{
    std::vector<std::uint8_t> exr = *ImageEncoder::Encode(Gradient(PixelFormat::RgbaFloat), ImageFormat::Exr);
    std::vector<std::uint8_t> png = *ImageEncoder::Encode(Gradient(PixelFormat::Rgba8), ImageFormat::Png);
    // Covers no bytes at all, plain text, and real files cut off at half their length or after 40
    // bytes. The cut ones begin correctly, so the decoder has to notice the damage while reading
    // on.
    const std::vector<std::vector<std::uint8_t>> damaged = {
        {},
        {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'},
        std::vector<std::uint8_t>(exr.begin(), exr.begin() + static_cast<std::ptrdiff_t>(exr.size() / 2)),
        std::vector<std::uint8_t>(exr.begin(), exr.begin() + 40),
        std::vector<std::uint8_t>(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(png.size() / 2)),
    };
    for (std::size_t i = 0; i < damaged.size(); ++i)
    {
        // A new capture for each case, so the first line belongs to this input and not to an
        // earlier one.
        LogCapture log;
        EXPECT_FALSE(ImageDecoder::Decode(damaged[i]).has_value()) << "case " << i;
        ASSERT_FALSE(log.Lines().empty()) << "case " << i;
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Error) << "case " << i;
    }
    LogCapture log;
    EXPECT_FALSE(ImageDecoder::Read("/nonexistent/ridgehaul/shot.png").has_value());
    EXPECT_FALSE(log.Lines().empty());
}

} // namespace
