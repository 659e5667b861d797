/*
 * Moves the cloud values of a profile record to and from the global weather. Load and New both go
 * through Send and differ only in the colour they pass, while Save reads the weather's fields
 * straight back. A null weather leaves the record and the weather untouched.
 */
#include "environment/HVSkyCloud.h"

#include "environment/HalvornGlobalWeather.h"

namespace Veldra
{
namespace
{
/// The HTML colour "5DC8FF", opaque.
constexpr engine::Color kDefaultCloudAmbient{0x5D / 255.0f, 0xC8 / 255.0f, 0xFF / 255.0f, 1.0f};
} // namespace

void HVSkyCloud::Load(HalvornGlobalWeather* globalWeather) const
{
    if (!globalWeather)
        return;
    const engine::Color c = CloudAmbientColor;
    // The comparison is exact: 0.999 in one channel counts as a chosen colour and is sent
    // unchanged, and alpha plays no part.
    const bool white = c.r == 1.0f && c.g == 1.0f && c.b == 1.0f;
    Send(*globalWeather, white ? kDefaultCloudAmbient : c);
}

void HVSkyCloud::New(HalvornGlobalWeather* globalWeather) const
{
    if (globalWeather)
        Send(*globalWeather, CloudAmbientColor);
}

void HVSkyCloud::Send(HalvornGlobalWeather& w, engine::Color ambient) const
{
    w.EnableClouds(EnableClouds);
    w.CloudHeight(CloudHeight);
    w.CloudAmbientColor(ambient);
    w.CloudScale(CloudScale);
    w.CloudOffset(CloudOffset);
    w.CloudBrightness(CloudBrightness);
    w.CloudFade(CloudFade);
    w.CloudTilingAndWind(CloudTilingAndWind);
    w.CloudOpacity(CloudOpacity);
    w.CloudRotationSpeedLow(CloudRotationSpeedLow);
    w.CloudRotationSpeedMiddle(CloudRotationSpeedMiddle);
    w.CloudRotationSpeedFar(CloudRotationSpeedFar);
}

// After a Load with white, this stores the blue that was sent, so the record no longer holds
// white.
void HVSkyCloud::Save(const HalvornGlobalWeather* w)
{
    if (!w)
        return;
    EnableClouds = w->m_enableClouds;
    CloudHeight = w->m_cloudHeight;
    CloudAmbientColor = w->m_cloudAmbientColor;
    CloudScale = w->m_cloudScale;
    CloudOffset = w->m_cloudOffset;
    CloudBrightness = w->m_cloudBrightness;
    CloudFade = w->m_cloudFade;
    CloudTilingAndWind = w->m_cloudTilingAndWind;
    CloudOpacity = w->m_cloudOpacity;
    CloudRotationSpeedLow = w->m_cloudRotationSpeedLow;
    CloudRotationSpeedMiddle = w->m_cloudRotationSpeedMiddle;
    CloudRotationSpeedFar = w->m_cloudRotationSpeedFar;
}

} // namespace Veldra
