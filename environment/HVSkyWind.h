#pragma once

namespace Veldra
{

class HalvornGlobalWeather;

/// The wind section of a lighting profile, copied into and out of the global weather.
struct HVSkyWind
{
    /// 0..1, 1 a gale.
    float WindSpeed = 0.15f;
    /// 0..1 of a full turn.
    float WindDirection = 0.0f;

    /// Sets the global weather's wind speed, then its direction. Nothing without a global weather.
    void Load(HalvornGlobalWeather* globalWeather) const;
    /// The same as Load.
    void New(HalvornGlobalWeather* globalWeather) const { Load(globalWeather); }
    /// Copies the global weather's wind speed and direction into this record.
    void Save(const HalvornGlobalWeather* globalWeather);
};

} // namespace Veldra
