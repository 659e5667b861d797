/*
 * Copies wind speed and direction between a profile record and the global weather. The weather's
 * setter raises a negative speed to 0, so a later Save reads back 0.
 */
#include "environment/HVSkyWind.h"

#include "environment/HalvornGlobalWeather.h"

namespace Veldra
{

void HVSkyWind::Load(HalvornGlobalWeather* globalWeather) const
{
    if (!globalWeather)
        return;
    globalWeather->WindSpeed(WindSpeed);
    globalWeather->WindDirection(WindDirection);
}

void HVSkyWind::Save(const HalvornGlobalWeather* globalWeather)
{
    if (!globalWeather)
        return;
    WindSpeed = globalWeather->m_windSpeed;
    WindDirection = globalWeather->m_windDirection;
}

} // namespace Veldra
