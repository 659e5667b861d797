/*
 * Copies weather records between a caller and the global weather, where isRain picks the rain or
 * the snow slot. Load writes into the slot and Save reads from it.
 */
#include "environment/WeatherSettings.h"

#include "environment/HalvornGlobalWeather.h"

namespace Veldra
{
namespace
{
std::shared_ptr<WeatherSettings> WeatherOf(HalvornGlobalWeather& globalWeather, bool isRain)
{
    return isRain ? globalWeather.m_rainWeatherSettings : globalWeather.m_snowWeatherSettings;
}
} // namespace

void WeatherSettings::Load(const std::shared_ptr<WeatherSettings>& settings, HalvornGlobalWeather* globalWeather,
                           bool isRain)
{
    if (!settings || !globalWeather)
        return;
    // A reference to the slot, not a copy of the pointer, so that a record created below is stored
    // in the global weather.
    std::shared_ptr<WeatherSettings>& target =
        isRain ? globalWeather->m_rainWeatherSettings : globalWeather->m_snowWeatherSettings;
    if (!target)
        target = std::make_shared<WeatherSettings>();
    // A member-wise copy: the asset fields are shared pointers, so curves and clips are shared.
    *target = *settings;
}

void WeatherSettings::Save(const std::shared_ptr<WeatherSettings>& settings, HalvornGlobalWeather* globalWeather,
                           bool isRain)
{
    if (!settings || !globalWeather)
        return;
    // With an empty slot, the caller's record stays as it was.
    if (const std::shared_ptr<WeatherSettings> source = WeatherOf(*globalWeather, isRain))
        *settings = *source;
}

} // namespace Veldra
