/*
 * Checks how sky and weather records exchange values with the global weather component, and how
 * rain changes the scene's fog. Load and New send a record's values to the weather, and Save reads
 * them back into a record. The rain test runs the weather itself, stepping past the transition
 * time before it compares strength and fog.
 */
#include "environment/HVSkyCloud.h"
#include "environment/HVSkyWind.h"
#include "environment/HalvornGlobalWeather.h"
#include "environment/WeatherSettings.h"
#include "support/EngineTest.h"

namespace Veldra
{
namespace
{
using engine::Color;

class SkyProfilesTest : public testing_support::EngineTest
{
protected:
    HalvornGlobalWeather* MakeWeather() { return Make("Veldra Weather")->AddComponent<HalvornGlobalWeather>(); }
};

// About 0.365, 0.784 and 1.0.
constexpr Color kSkyBlue{0x5D / 255.0f, 0xC8 / 255.0f, 0xFF / 255.0f, 1.0f};

TEST_F(SkyProfilesTest, OnlyLoadReadsAWhiteCloudColourAsSkyBlue)
{
    // White is recognised by red, green and blue alone, so the alpha of 0 or 0.5 makes no
    // difference and the colour sent has alpha 1. A blue of 0.99 is enough to pass through
    // unchanged. New sends white as it is, with its own alpha.
    const struct
    {
        const char* name;
        Color ambient;
        bool viaLoad;
        Color sent;
    } cases[] = {
        {"white, opaque, Load", {1, 1, 1, 1}, true, kSkyBlue},
        {"white, clear, Load", {1, 1, 1, 0}, true, kSkyBlue},
        {"white, half, Load", {1, 1, 1, 0.5f}, true, kSkyBlue},
        {"near white, Load", {1, 1, 0.99f, 1}, true, {1, 1, 0.99f, 1}},
        {"grey, Load", {0.5f, 0.5f, 0.5f, 1}, true, {0.5f, 0.5f, 0.5f, 1}},
        {"white, New", {1, 1, 1, 0.25f}, false, {1, 1, 1, 0.25f}},
    };
    HalvornGlobalWeather* weather = MakeWeather();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        HVSkyCloud cloud;
        cloud.CloudAmbientColor = c.ambient;
        cloud.CloudHeight = 77;
        c.viaLoad ? cloud.Load(weather) : cloud.New(weather);
        EXPECT_EQ(weather->m_cloudAmbientColor, c.sent);
        EXPECT_EQ(weather->m_cloudHeight, 77);
        EXPECT_EQ(cloud.CloudAmbientColor, c.ambient) << "the record keeps its own colour";
    }
}

TEST_F(SkyProfilesTest, CloudAndWindValuesGoToTheWeatherAndComeBack)
{
    HalvornGlobalWeather* weather = MakeWeather();
    HVSkyCloud cloud;
    cloud.EnableClouds = false;
    cloud.CloudScale = 9.0f;
    cloud.CloudTilingAndWind = {2, 3, 4, 5};
    cloud.CloudOpacity = {0.6f, 0.7f, 0.8f, 0.9f};
    cloud.CloudRotationSpeedFar = 0.7f;
    // Despite the name, Load writes from the record into the weather.
    cloud.Load(weather);
    HVSkyWind wind{0.8f, 0.25f};
    wind.Load(weather);

    // The values are read into new records, so what is found there has come through the weather.
    // They are copied without arithmetic, which is why exact comparison of the floats holds.
    HVSkyCloud savedCloud;
    savedCloud.Save(weather);
    HVSkyWind savedWind;
    savedWind.Save(weather);
    EXPECT_FALSE(savedCloud.EnableClouds);
    EXPECT_EQ(savedCloud.CloudScale, 9.0f);
    EXPECT_EQ(savedCloud.CloudTilingAndWind, (engine::Vector4{2, 3, 4, 5}));
    EXPECT_EQ(savedCloud.CloudOpacity, (engine::Vector4{0.6f, 0.7f, 0.8f, 0.9f}));
    EXPECT_EQ(savedCloud.CloudRotationSpeedFar, 0.7f);
    EXPECT_EQ(savedWind.WindSpeed, 0.8f);
    EXPECT_EQ(savedWind.WindDirection, 0.25f);

    // Without a global weather nothing happens and nothing breaks.
    cloud.Load(nullptr);
    // A null weather must also leave the record alone: the last check finds the wind speed that
    // was saved before.
    cloud.New(nullptr);
    savedCloud.Save(nullptr);
    wind.Load(nullptr);
    savedWind.Save(nullptr);
    EXPECT_EQ(savedWind.WindSpeed, 0.8f);
}

TEST_F(SkyProfilesTest, WeatherSettingsAreCopiedShallowlyIntoRainOrSnow)
{
    HalvornGlobalWeather* weather = MakeWeather();
    auto profile = std::make_shared<WeatherSettings>();
    profile->m_fogDensity = std::make_shared<engine::AnimationCurve>(engine::AnimationCurve::Linear(0, 0, 1, 0.02f));
    profile->m_chance = 0.4f;
    // The last argument picks the side: true for rain, false for snow. Numbers are copied, but the
    // curve is shared by pointer, so editing it through the profile also changes the running
    // weather.
    WeatherSettings::Load(profile, weather, true);
    EXPECT_EQ(weather->m_rainWeatherSettings->m_fogDensity, profile->m_fogDensity) << "the curve is shared";
    EXPECT_EQ(weather->m_rainWeatherSettings->m_chance, 0.4f);
    EXPECT_EQ(weather->m_snowWeatherSettings->m_chance, 0.0f) << "snow is untouched";

    weather->m_snowWeatherSettings->m_minWaitTime = 12.0f;
    auto saved = std::make_shared<WeatherSettings>();
    WeatherSettings::Save(saved, weather, false);
    EXPECT_EQ(saved->m_minWaitTime, 12.0f);
    // With a null on either side nothing is copied, so the record keeps the 12 it got from the
    // snow settings.
    WeatherSettings::Load(nullptr, weather, true);
    WeatherSettings::Save(saved, nullptr, true);
    EXPECT_EQ(saved->m_minWaitTime, 12.0f);
}

TEST_F(SkyProfilesTest, RainComesInThickensTheFogAndPassesLeavingTheScenesLook)
{
    E().App().Render().fog = false;
    E().App().Render().fogDensity = 0.001f;
    HalvornGlobalWeather* weather = MakeWeather();
    // Keeps the weather from starting something by itself during the steps below.
    weather->m_randomWeather = false;
    // The curve starts at the scene's own density of 0.001 and reaches 0.03 at strength 1, which
    // is the value expected once the rain is fully in.
    weather->m_rainWeatherSettings->m_fogDensity =
        std::make_shared<engine::AnimationCurve>(engine::AnimationCurve::Linear(0, 0.001f, 1, 0.03f));
    weather->PlayRain();
    EXPECT_TRUE(weather->IsRaining());
    // The extra half second makes sure the transition is over, since the strength is compared with
    // its end value.
    E().StepSeconds(weather->m_transitionSeconds + 0.5);
    EXPECT_FLOAT_EQ(weather->RainStrength(), 1.0f);
    EXPECT_TRUE(E().App().Render().fog);
    EXPECT_NEAR(E().App().Render().fogDensity, 0.03f, 1e-6f);

    weather->StopRain();
    // Fog has to fade out before the scene's settings return: both the switch and the density go
    // back to what was set at the top.
    E().StepSeconds(weather->m_transitionSeconds + 0.5);
    EXPECT_FALSE(weather->IsRaining());
    EXPECT_FALSE(E().App().Render().fog);
    EXPECT_FLOAT_EQ(E().App().Render().fogDensity, 0.001f);

    weather->SetWeatherStatus(false);
    weather->PlaySnow();
    EXPECT_FALSE(weather->IsSnowing()) << "switched-off weather starts nothing";
}

} // namespace
} // namespace Veldra
