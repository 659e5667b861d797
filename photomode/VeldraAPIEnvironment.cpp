/*
 * Passes wind, weather and fog values to the live HalvornGlobalWeather, and writes time of day and
 * water reflections into the scene profile held by the live VeldraGlobal. Both are looked up again
 * whenever they are needed, so no pointer is kept between calls. When one is missing, setters
 * change nothing and getters answer with a fallback. The hour becomes a sun pitch here, and
 * SetSunRotation then turns the light.
 */
#include "environment/HalvornGlobalWeather.h"
#include "environment/VeldraSceneProfile.h"
#include "photomode/ActivePipeline.h"
#include "photomode/VeldraAPI.h"
#include "world/streaming/VeldraGlobal.h"

#include <algorithm>

namespace Veldra
{
namespace
{
VeldraSceneProfile* SceneProfile()
{
    const VeldraGlobal* global = VeldraGlobal::Instance();
    return global ? global->m_sceneProfile.get() : nullptr;
}
} // namespace

bool VeldraAPI::GetVeldraWindSettings(float& windSpeed, float& windDirection)
{
    // The fallback is written before the lookup, so both outputs hold usable values even when the
    // result is false.
    windSpeed = 0.35f;
    windDirection = 0.0f;
    const HalvornGlobalWeather* weather = HalvornGlobalWeather::Instance();
    if (!weather)
        return false;
    windSpeed = weather->WindSpeed();
    windDirection = weather->WindDirection();
    return true;
}

void VeldraAPI::SetVeldraWindSettings(float windSpeed, float windDirection)
{
    if (HalvornGlobalWeather* weather = HalvornGlobalWeather::Instance())
    {
        weather->WindSpeed(windSpeed);
        weather->WindDirection(windDirection);
    }
}

void VeldraAPI::SetWeatherEnabled(bool enabled)
{
    if (HalvornGlobalWeather* weather = HalvornGlobalWeather::Instance())
        weather->SetWeatherStatus(enabled);
}

void VeldraAPI::SetAdditionalFogLinear(float value)
{
    if (HalvornGlobalWeather* weather = HalvornGlobalWeather::Instance())
        weather->AdditionalFogDistance(value);
}

void VeldraAPI::SetAdditionalFogExponential(float value)
{
    if (HalvornGlobalWeather* weather = HalvornGlobalWeather::Instance())
        weather->AdditionalFogDensity(value);
}

void VeldraAPI::SetAdditionalFogColor(engine::Color color)
{
    if (HalvornGlobalWeather* weather = HalvornGlobalWeather::Instance())
        weather->AdditionalFogColor(color);
}

// Counts from 6 o'clock at 15 degrees an hour: 6 gives 0, 12 gives 90, 18 gives 180 and 0 gives
// -90. The hour is not wrapped, so 25 gives 285.
float VeldraAPI::SunPitchAtHour(float hour)
{
    constexpr float kDegreesPerHour = 360.0f / 24.0f;
    return (hour - 6.0f) * kDegreesPerHour;
}

bool VeldraAPI::SetTimeOfDaySunRotation(float value, engine::Light* sun)
{
    const VeldraSceneProfile* profile = SceneProfile();
    if (!profile || !profile->m_enableTimeOfDay)
        return false;
    // A null sun is ignored by SetSunRotation, so true means that time of day is on, not that a
    // light was turned.
    SetSunRotation(SunPitchAtHour(profile->m_timeOfDayHour), value, sun);
    return true;
}

void VeldraAPI::SetTimeOfDaySettings(bool enabled, float hour, float sunRotation, engine::Light* sun)
{
    if (VeldraSceneProfile* profile = SceneProfile())
    {
        // The switch and the hour are stored even when time of day is off or no sun is given.
        profile->m_enableTimeOfDay = enabled;
        profile->m_timeOfDayHour = hour;
        if (enabled && sun)
            SetSunRotation(SunPitchAtHour(hour), sunRotation, sun);
    }
}

void VeldraAPI::SetWaterReflections(bool enabled)
{
    if (VeldraSceneProfile* profile = SceneProfile())
        profile->m_waterReflections.m_enableReflections = enabled;
}

void VeldraAPI::SetWaterReflectionExtraDistance(float base, float extra)
{
    // Base 50 with extra -60 gives 0.01 rather than -10.
    if (VeldraSceneProfile* profile = SceneProfile())
        profile->m_waterReflections.m_reflectionDistance = std::max(0.01f, base + extra);
}

void VeldraAPI::SetWaterResolutionQuality(int index)
{
    VeldraSceneProfile* profile = SceneProfile();
    const int size = WaterReflectionSize(index);
    // An index outside 0..5 has size 0 and leaves the old resolution in place.
    if (profile && size > 0 && ActivePipeline::Get() != EnvironmentRenderer::HighDefinition)
        profile->m_waterReflections.m_reflectionResolution = size;
}

int VeldraAPI::GetWaterResolutionQuality()
{
    const VeldraSceneProfile* profile = SceneProfile();
    if (!profile || ActivePipeline::Get() == EnvironmentRenderer::HighDefinition)
        return 0;
    // Index 0 needs no test: its size, 128, and a size that is not in the table both end in the 0
    // below. A stored 1024 gives 3.
    for (int index = 1; index < 6; ++index)
        if (WaterReflectionSize(index) == profile->m_waterReflections.m_reflectionResolution)
            return index;
    return 0;
}

} // namespace Veldra
