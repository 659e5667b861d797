#include "environment/InteriorWeatherController.h"

#include "environment/WeatherCameraBody.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/AudioListener.h"
#include "platform/engine/audio/AudioRecorder.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/render/Camera.h"
#include "support/EngineTest.h"

#include <cmath>
#include <memory>
#include <vector>

namespace Veldra
{
namespace
{
using engine::Vector3;

constexpr Vector3 kOutside{0, 0, 100};
constexpr Vector3 kInShed{0, 0, 0};
/// Seconds of the clap; the decay is measured from its end.
constexpr double kClap = 0.03;

/// A short burst of noise, like a hand clap.
std::shared_ptr<const engine::AudioClip> Clap()
{
    constexpr int kRate = 48000;
    std::vector<float> samples(static_cast<std::size_t>(kClap * kRate));
    std::uint32_t state = 12345;
    for (float& s : samples)
    {
        state = state * 1664525u + 1013904223u;
        s = 0.8f * (static_cast<float>(state >> 8) / float(1 << 24) * 2.0f - 1.0f);
    }
    return std::make_shared<engine::AudioClip>("Clap", kRate, std::move(samples));
}

class InteriorReverbRecordingTest : public testing_support::EngineTest
{
protected:
    InteriorReverbRecordingTest()
    {
        engine::SceneObject* object = Make("Main Camera");
        object->Node().SetPosition(kOutside);
        WeatherCameraBody::Attach(*object->AddComponent<engine::Camera>());
        object->AddComponent<engine::AudioListener>();
        m_camera = object;
        engine::SceneObject* voice = Make("Clapper", object);
        voice->Node().SetLocalPosition({0, 0, 2});
        m_clapper = voice->AddComponent<engine::AudioSource>();
        m_clapper->SetClip(Clap());
        m_clapper->SetSpatial(true);
        engine::SceneObject* shed = Make("Shed");
        WeatherCameraBody::PlaceZone(*shed);
        shed->AddComponent<InteriorWeatherController>();
        E().StepFrames(2);
    }

    /// Level of the reverb's tail 0.1..0.5 s after a clap, over the clap's own level: how much of
    /// the sound the room gives back once the source has fallen silent.
    double TailAfterClap()
    {
        engine::AudioRecorder recorder(E());
        E().Step();
        m_clapper->Play();
        E().StepSeconds(0.8);
        const double start = 1.0 / 60.0;
        const double clap = recorder.Rms(start, start + kClap);
        const double tail = recorder.Rms(start + kClap + 0.1, start + kClap + 0.5);
        return clap > 0.0 ? tail / clap : 0.0;
    }

    void MoveCamera(Vector3 position)
    {
        m_camera->Node().SetPosition(position);
        E().StepFrames(3);
    }

    engine::SceneObject* m_camera = nullptr;
    engine::AudioSource* m_clapper = nullptr;
};

TEST_F(InteriorReverbRecordingTest, EnteringTheShedShortensTheDecayAndLeavingBringsItBack)
{
    const double forest = TailAfterClap();
    MoveCamera(kInShed);
    const double room = TailAfterClap();
    MoveCamera(kOutside);
    const double forestAgain = TailAfterClap();
    // The outdoor preset rings on for about 1.5 s, the room's dies within about 0.4 s: half a
    // second after the clap the room is far quieter.
    RecordProperty("forest_tail", std::to_string(forest));
    RecordProperty("room_tail", std::to_string(room));
    EXPECT_GT(forest, 0.0);
    EXPECT_LT(room, forest * 0.5) << "forest " << forest << ", room " << room;
    EXPECT_NEAR(forestAgain, forest, forest * 0.1);
}

} // namespace
} // namespace Veldra
