/*
 * Checks what the free-roam level sounds like in different places and weather. The fixture loads
 * the level and steps two frames before each test. One test moves the main camera in and out of
 * two interior zones and reads the reverb the audio system has chosen; the other starts and stops
 * a shower and watches the rain and wind sources. Changes show only after the engine has stepped,
 * so each action is followed by some frames.
 */
#include "content/levels/FreeRoamWeather.h"

#include "LevelTest.h"
#include "content/levels/ChaseCamera.h"
#include "content/levels/StreamedWorld.h"
#include "environment/HalvornGlobalWeather.h"
#include "environment/InteriorWeatherController.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/audio/AudioSystem.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/ReflectionProbe.h"
#include "world/streaming/VeldraGlobal.h"

using namespace engine;
using namespace content;

namespace
{

class FreeRoamWeatherTest : public content_test::LevelTest
{
protected:
    void SetUp() override
    {
        LoadLevel("FreeRoam");
        E().StepFrames(2);
    }
};

TEST_F(FreeRoamWeatherTest, TheCameraHearsTheShedAndTheTunnelFromInside)
{
    Camera* camera = Veldra::VeldraGlobal::FindMainCamera();
    ASSERT_NE(camera, nullptr);
    // Held still where the test puts it.
    camera->Object().GetComponent<ChaseCamera>()->SetEnabled(false);
    const struct
    {
        // Name of the scene object whose "Interior Zone" child is visited; heard is the reverb
        // expected in there.
        const char* interior;
        const char* heard;
    } cases[] = {{FreeRoamWeather::kShedName, "Room"}, {FreeRoamWeather::kTunnelName, "StoneCorridor"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.interior);
        SceneObject* interior = E().FindObject(c.interior);
        ASSERT_NE(interior, nullptr);
        // Read anew each time: a jump of the camera may shift the floating origin under the zone.
        const SceneObject* zone = interior->FindChild("Interior Zone");
        auto inside = [zone] { return zone->Node().Position(); };
        // Starting 60 m above the zone proves the outdoor reverb first, so the later change must
        // come from entering. The third move shows that leaving brings it back.
        camera->Node().SetPosition(inside() + Vector3{0, 60, 0});
        E().StepFrames(3);
        EXPECT_EQ(AudioSystem::Of(E()).Reverb(), "Forest");
        camera->Node().SetPosition(inside());
        E().StepFrames(3);
        EXPECT_EQ(AudioSystem::Of(E()).Reverb(), c.heard);
        camera->Node().SetPosition(inside() + Vector3{0, 60, 0});
        E().StepFrames(3);
        EXPECT_EQ(AudioSystem::Of(E()).Reverb(), "Forest");
    }
}

TEST_F(FreeRoamWeatherTest, RainIsHeardWhileItFallsAndTheRoadHasProbes)
{
    Veldra::HalvornGlobalWeather* weather = Veldra::HalvornGlobalWeather::Instance();
    ASSERT_NE(weather, nullptr);
    // Otherwise the weather could change by itself in the middle of the test.
    weather->m_randomWeather = false;
    weather->m_transitionSeconds = 0.25f; // a quick shower keeps the test short
    weather->PlayRain();
    // The transition plus half a second, 0.75 s here, so the sources are checked after the change
    // is over.
    E().StepSeconds(weather->m_transitionSeconds + 0.5);
    const SceneObject* rain = E().FindObject("Veldra Rain Audio");
    ASSERT_NE(rain, nullptr);
    EXPECT_TRUE(rain->GetComponent<AudioSource>()->IsPlaying());
    EXPECT_GT(E().FindObject("Veldra Wind Audio")->GetComponent<AudioSource>()->Volume(), 0.5f)
        << "the rain brings its wind";
    weather->StopRain();
    E().StepSeconds(weather->m_transitionSeconds + 0.5);
    // Asks the same source as before: the rain object has to outlast the shower and merely fall
    // silent.
    EXPECT_FALSE(rain->GetComponent<AudioSource>()->IsPlaying());
    EXPECT_FALSE(E().FindComponents<ReflectionProbe>().empty());
}

} // namespace
