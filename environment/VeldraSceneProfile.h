#pragma once

#include "environment/HVSkyCloud.h"
#include "environment/HVSkyWind.h"
#include "environment/VeldraWeather.h"
#include "platform/engine/Handle.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine
{
class Light;
}

namespace Veldra
{

class VeldraSceneCullingProfile;

/// One lighting profile of the scene: its clouds, wind and season.
struct VeldraLightingProfileValues
{
    std::string m_typeOfLighting = "Day";
    HVSkyCloud m_cloudSettings;
    HVSkyWind m_windSettings;
    VeldraWeather m_weatherSettings;
};

/// How water reflects: what photo mode's water rows edit.
struct VeldraWaterReflectionSettings
{
    bool m_enableReflections = true;
    /// Edge of a reflection picture in pixels (a reflection probe's cube face).
    int m_reflectionResolution = 128;
    /// Things further than this from the water are not reflected, metres.
    float m_reflectionDistance = 1000.0f;
    /// How much of the reflection shows, 0..1.
    float m_reflectionStrength = 1.0f;
};

/// What drives the player in the world.
enum class VeldraControllerType : std::int32_t
{
    FlyCam = 0,
    FirstPerson = 1,
    ThirdPerson = 2,
    Car = 3,
    XRController = 4,
    Custom = 5,
};

/// The scene's toolkit settings that photo mode and the rendering helpers read: lighting profiles
/// with the selected one, time of day, water reflections, the culling profile, the player's
/// controller type and the main and moon lights.
struct VeldraSceneProfile
{
    std::vector<VeldraLightingProfileValues> m_lightingProfilesValues{VeldraLightingProfileValues{}};
    /// Index into m_lightingProfilesValues; negative: none selected.
    int m_selectedLightingProfileValuesIndex = 0;
    /// Whether the time of day moves the sun; the hour of day 0..24.
    bool m_enableTimeOfDay = false;
    float m_timeOfDayHour = 12.0f;
    VeldraWaterReflectionSettings m_waterReflections;
    std::shared_ptr<VeldraSceneCullingProfile> m_cullingProfile;
    VeldraControllerType m_controllerType = VeldraControllerType::Car;
    /// The sun and the moon, looked up when missing (never created).
    engine::Ref<engine::Light> m_mainDirectionalLight;
    engine::Ref<engine::Light> m_moonLight;

    /// The selected lighting profile, or null when the index is out of range.
    const VeldraLightingProfileValues* SelectedLightingProfile() const
    {
        const auto i = m_selectedLightingProfileValuesIndex;
        return i >= 0 && i < static_cast<int>(m_lightingProfilesValues.size()) ? &m_lightingProfilesValues[i]
                                                                              : nullptr;
    }
};

} // namespace Veldra
