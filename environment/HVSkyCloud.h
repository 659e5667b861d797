#pragma once

#include "platform/engine/math/Color.h"
#include "platform/engine/math/Vector4.h"

namespace Veldra
{

class HalvornGlobalWeather;

/// The cloud section of a lighting profile, copied into the global weather when the weather is
/// added to a scene and back when its values are saved into the profile.
struct HVSkyCloud
{
    bool EnableClouds = true;
    /// Height of the cloud dome.
    int CloudHeight = 50;
    /// Colour of the clouds' shade; white is read as the default sky blue by `Load`.
    engine::Color CloudAmbientColor{0, 0, 0, 0};
    float CloudScale = 5.0f;
    float CloudOffset = 50.0f;
    float CloudBrightness = 1.0f;
    /// Distance over which clouds fade into the horizon.
    float CloudFade = 250.0f;
    engine::Vector4 CloudTilingAndWind{1.5f, 1.0f, 1.0f, -16.0f};
    /// Fair-weather cover, thickest opacity, and the two further layers' opacities.
    engine::Vector4 CloudOpacity{0.2f, 1.0f, 0.45f, 0.75f};
    float CloudRotationSpeedLow = 0.3f;
    float CloudRotationSpeedMiddle = 0.2f;
    float CloudRotationSpeedFar = 0.1f;

    /// Sends the values to the global weather in the fixed order; a white ambient colour (any
    /// alpha) is sent as #5DC8FF. Nothing without a global weather.
    void Load(HalvornGlobalWeather* globalWeather) const;
    /// As Load, sending the colour as it is.
    void New(HalvornGlobalWeather* globalWeather) const;
    /// Copies the global weather's cloud fields into this record.
    void Save(const HalvornGlobalWeather* globalWeather);

private:
    void Send(HalvornGlobalWeather& globalWeather, engine::Color ambient) const;
};

} // namespace Veldra
