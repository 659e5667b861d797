#pragma once

namespace content
{

/// The weather's looping sounds, synthesised like every other sound of the game and registered in
/// the clip library on first use.
class WeatherSounds
{
public:
    WeatherSounds() = delete;

    static constexpr const char* kRain = "Rain"; ///< steady rain on the ground and roofs
    static constexpr const char* kWind = "Wind"; ///< gusting wind
    static constexpr const char* kSnow = "Snow"; ///< the hush of falling snow

    /// Registers the clips unless they are registered already.
    static void Register();
};

} // namespace content
