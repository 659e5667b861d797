#include "photomode/ScreenShotter.h"
#include "platform/engine/render/FrameCapture.h"
#include "platform/engine/render/Light.h"
#include "platform/render/ImageDecoder.h"
#include "support/FreeRoamRenderedTest.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <optional>

using namespace engine;
using namespace Veldra;
using Format = VeldraConstants::ImageFileType;

namespace
{

/// Peak signal-to-noise ratio of two 8-bit pictures of the same size, dB.
double Psnr(const Image& a, const Image& b)
{
    double squared = 0.0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
        {
            const Color p = a.GetPixel(x, y);
            const Color q = b.GetPixel(x, y);
            for (float d : {p.r - q.r, p.g - q.g, p.b - q.b})
                squared += static_cast<double>(d) * d;
        }
    const double mse = squared / (3.0 * a.Width() * a.Height());
    return mse == 0.0 ? 1000.0 : 10.0 * std::log10(1.0 / mse);
}

/// Pixels whose channels differ by more than `tolerance` (0..1).
int DifferingPixels(const Image& a, const Image& b, float tolerance)
{
    int differing = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
        {
            const Color p = a.GetPixel(x, y);
            const Color q = b.GetPixel(x, y);
            if (std::abs(p.r - q.r) > tolerance || std::abs(p.g - q.g) > tolerance ||
                std::abs(p.b - q.b) > tolerance)
                ++differing;
        }
    return differing;
}

/// Free roam drawn off screen, with the screenshot component's folder in the test's folder.
class FreeRoamScreenshotTest : public testing_support::FreeRoamRenderedTest
{
protected:
    void SetUp() override
    {
        // The world streams in around the truck; shots compare frames, so let the tiles settle.
        Open(10.0);
        if (HasFatalFailure())
            return;
        shotter->m_useScreenSize = false;
        camera = ScreenShotter::FindMainCamera(E());
        ASSERT_NE(camera, nullptr);
    }

    /// Takes a shot of `width` x `height` with F12 and, in the same frame, a reference picture of
    /// the same camera; returns the decoded file.
    std::optional<Image> Shoot(Format format, int width, int height, Image& reference, int maxTile = 0)
    {
        shotter->m_imageFormat = format;
        shotter->m_targetWidth = width;
        shotter->m_targetHeight = height;
        CaptureRequest request;
        request.camera = camera;
        request.width = width;
        request.height = height;
        request.highDynamicRange = format == Format::Exr;
        request.format = format == Format::Exr ? PixelFormat::RgbaFloat : PixelFormat::Rgb8;
        request.maxTileSize = maxTile;
        request.onCaptured = [&reference](const Image& image) { reference = image; };
        FrameCapture::Of(E()).Request(std::move(request));
        E().GetInput().TapKey(KeyCode::F12);
        E().Step();
        shotter->FinishPendingShots();
        if (!shotter->LastShotWritten())
            return std::nullopt;
        return ImageDecoder::Read(shotter->LastShotFile());
    }

    Camera* camera = nullptr;
};

TEST_F(FreeRoamScreenshotTest, EveryFormatDecodesBackToTheFrame)
{
    for (Format format : {Format::Png, Format::Tga, Format::Jpg})
    {
        Image reference;
        const std::optional<Image> shot = Shoot(format, 640, 360, reference);
        ASSERT_TRUE(shot) << static_cast<int>(format);
        ASSERT_EQ(shot->Width(), 640);
        ASSERT_EQ(shot->Height(), 360);
        ASSERT_FALSE(reference.Empty());
        if (format == Format::Jpg)
            EXPECT_GE(Psnr(*shot, reference), 40.0);
        else
            EXPECT_EQ(DifferingPixels(*shot, reference, 0.0f), 0) << static_cast<int>(format);
        EXPECT_TRUE(m_log.Contains("Took screenshot to: " + shotter->LastShotFile().string()));
    }
}

TEST_F(FreeRoamScreenshotTest, TheExrKeepsTheFrameInLinearLightWithValuesAboveOne)
{
    // A glaring sun lights the ground beyond 1, which only a high-dynamic-range picture keeps.
    for (Light* sun : E().FindComponents<Light>())
        sun->SetIntensity(3.0f);
    Image reference;
    const std::optional<Image> shot = Shoot(Format::Exr, 640, 360, reference);
    ASSERT_TRUE(shot);
    ASSERT_EQ(shot->Format(), PixelFormat::RgbaFloat);
    ASSERT_EQ(reference.Format(), PixelFormat::RgbaFloat);
    float brightest = 0.0f;
    float worst = 0.0f;
    for (int y = 0; y < shot->Height(); ++y)
        for (int x = 0; x < shot->Width(); ++x)
        {
            const Color p = shot->GetPixel(x, y);
            const Color q = reference.GetPixel(x, y);
            worst = std::max({worst, std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
            brightest = std::max({brightest, p.r, p.g, p.b});
        }
    EXPECT_LE(worst, 1e-3f);
    EXPECT_GT(brightest, 1.0f);
}

TEST_F(FreeRoamScreenshotTest, APictureDrawnInPiecesJoinsIntoTheWholeOne)
{
    Image whole;
    Image pieces;
    const std::optional<Image> single = Shoot(Format::Tga, 1000, 600, whole);
    const std::optional<Image> tiled = Shoot(Format::Tga, 1000, 600, pieces, /*maxTile*/ 256);
    ASSERT_TRUE(single && tiled);
    EXPECT_EQ(tiled->Width(), 1000);
    // The same frame drawn with the same projection: only rounding at a few edges may differ.
    EXPECT_LT(DifferingPixels(whole, pieces, 2.0f / 255.0f), 1000 * 600 / 200);
    EXPECT_GE(Psnr(whole, pieces), 40.0);
}

TEST_F(FreeRoamScreenshotTest, EverySizePresetGivesAPictureOfThatSize)
{
    // Only the size matters here: the file's header says it, without decoding 33 million pixels.
    shotter->m_imageFormat = Format::Tga;
    for (int preset = 0; preset <= 8; ++preset)
    {
        shotter->UpdateScreenshotResolution(static_cast<VeldraConstants::ScreenshotResolution>(preset));
        E().GetInput().TapKey(KeyCode::F12);
        E().Step();
        shotter->FinishPendingShots();
        ASSERT_TRUE(shotter->LastShotWritten()) << preset;
        std::ifstream file(shotter->LastShotFile(), std::ios::binary);
        unsigned char header[18] = {};
        ASSERT_TRUE(file.read(reinterpret_cast<char*>(header), sizeof header)) << preset;
        EXPECT_EQ(header[12] | header[13] << 8, shotter->m_targetWidth) << preset;
        EXPECT_EQ(header[14] | header[15] << 8, shotter->m_targetHeight) << preset;
    }
    EXPECT_EQ(shotter->m_targetWidth, 7680);
}

} // namespace
