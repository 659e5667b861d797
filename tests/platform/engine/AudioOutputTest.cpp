// What the audio system makes heard, measured in the loopback device's recording.

#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/AudioListener.h"
#include "platform/engine/audio/AudioMixer.h"
#include "platform/engine/audio/AudioRecorder.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/audio/AudioSystem.h"
#include "support/EngineTest.h"

#include <cmath>
#include <numbers>

namespace
{
constexpr int kRate = 48000;
constexpr float kAmplitude = 0.5f;

// A sine with a level (RMS) of kAmplitude / sqrt(2), about 0.35, before any gain. Thresholds such
// as 0.1 in the tests leave room for what the output chain takes away.
std::shared_ptr<const engine::AudioClip> Tone(const std::string& name, float seconds, float hz = 440.0f)
{
    std::vector<float> samples(static_cast<std::size_t>(seconds * kRate));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] =
            kAmplitude * std::sin(2.0f * std::numbers::pi_v<float> * hz * static_cast<float>(i) / kRate);
    return std::make_shared<engine::AudioClip>(name, kRate, std::move(samples));
}

// Adds a ready-made source and a level measurement to the shared engine fixture. The tests create
// a recorder, step the engine and then measure time windows of what was recorded.
class AudioOutputTest : public testing_support::EngineTest
{
protected:
    // Makes a new object for the source on each call and leaves Play to the caller, so output,
    // position or spatial mode can be set first.
    engine::AudioSource* Source(std::shared_ptr<const engine::AudioClip> clip, bool loop = true)
    {
        auto* source = Make("speaker")->AddComponent<engine::AudioSource>();
        source->SetClip(std::move(clip));
        source->SetLoop(loop);
        return source;
    }
    /// Level over the last half second recorded.
    static float RecentLevel(const engine::AudioRecorder& recorder)
    {
        // The window would start before zero if less than half a second had been recorded, so
        // callers step the engine at least that long first.
        return recorder.Rms(recorder.Seconds() - 0.5, recorder.Seconds());
    }
};
} // namespace

TEST_F(AudioOutputTest, EachFrameMixesExactlyItsSamplesAndAClipEndsInSilence)
{
    // Created before Play, so second 0 of the recording is the first frame stepped and the windows
    // below line up with the clip.
    engine::AudioRecorder recorder(E());
    engine::AudioSource* source = Source(Tone("beep", 0.5f), false);
    source->Play();
    E().StepFrames(30);
    EXPECT_EQ(recorder.Samples().size(), 30u * 800u * 2u) << "48000 Hz, 1/60 s a frame, stereo";
    const float playing = recorder.Rms(0.0, 0.5);
    EXPECT_GT(playing, 0.1f);
    E().StepFrames(30);
    EXPECT_FALSE(source->IsPlaying());
    // The clip ends at 0.5 s and the window opens 0.05 s later, so a brief fade right at the end
    // would not count against it.
    EXPECT_LT(recorder.Rms(0.55, 1.0), 1e-6f) << "nothing after the clip's end";
    EXPECT_EQ(engine::AudioSystem::Find(E())->VoiceCount(), 0) << "the voice is released";
    EXPECT_TRUE(m_log.Lines().empty());
}

TEST_F(AudioOutputTest, GroupVolumeMasterVolumeAndPauseScaleWhatIsHeard)
{
    auto mixer = std::make_shared<engine::AudioMixer>("Game");
    // Ties the group's level to a parameter in decibels. Setting "Volume" on the mixer below is
    // what changes the level heard from sources routed to this group.
    mixer->AddGroup("Music", "Volume", 0.0f);
    engine::AudioRecorder recorder(E());
    engine::AudioSource* source = Source(Tone("tune", 1.0f));
    source->SetOutput(mixer, "Music");
    source->Play();
    E().StepSeconds(1.0);
    // The reference for the ratios below: 0 dB, full master volume, not paused. Comparing with it
    // keeps the cases independent of the tone's own level.
    const float full = RecentLevel(recorder);
    ASSERT_GT(full, 0.1f);

    struct Case
    {
        const char* what;
        // Converts to a factor of 10^(dB/20): -20 gives 0.1. By the same formula -80 would give
        // 0.0001, which the tolerance of 0.02 does not tell apart from silence.
        float decibels;
        float master;
        bool paused;
        float ratio; ///< level heard against the full level
    };
    const Case cases[] = {
        {"-20 dB is a tenth", -20.0f, 1.0f, false, 0.1f},
        {"the floor is silence", -80.0f, 1.0f, false, 0.0f},
        {"master volume halves", 0.0f, 0.5f, false, 0.5f},
        {"paused audio is silent", 0.0f, 1.0f, true, 0.0f},
        {"and plays again", 0.0f, 1.0f, false, 1.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        mixer->SetFloat("Volume", c.decibels);
        E().App().Audio().masterVolume = c.master;
        E().App().Audio().paused = c.paused;
        // A whole second is stepped but only its last half is measured, so the moment of change
        // stays out of the ratio.
        E().StepSeconds(1.0);
        EXPECT_NEAR(RecentLevel(recorder) / full, c.ratio, 0.02f);
        // Neither the volume floor nor the pause stops the source. The last row depends on this,
        // since Play is not called again inside the loop.
        EXPECT_TRUE(source->IsPlaying());
    }
}

TEST_F(AudioOutputTest, SpatialSoundsComeFromTheirSideOfTheListener)
{
    engine::SceneObject* camera = Make("Camera");
    camera->AddComponent<engine::AudioListener>();
    engine::AudioRecorder recorder(E());
    engine::AudioSource* source = Source(Tone("horn", 1.0f));
    source->SetSpatial(true);

    struct Case
    {
        const char* what;
        engine::Vector3 at;
        // At -90 a listener who faced +z faces -x, and its right-hand side points to +z. A source
        // at z = 5 is then on the right.
        float yaw; ///< of the listener, degrees
        bool louderRight;
    };
    const Case cases[] = {
        {"on the right", {5.0f, 0.0f, 0.0f}, 0.0f, true},
        {"on the left", {-5.0f, 0.0f, 0.0f}, 0.0f, false},
        {"ahead, listener turned left", {0.0f, 0.0f, 5.0f}, -90.0f, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        source->Object().Node().SetPosition(c.at);
        camera->Node().SetRotation(engine::Quaternion::Euler(0.0f, c.yaw, 0.0f));
        source->Play();
        E().StepSeconds(0.5);
        // Half a second was stepped for this case, and its last quarter is measured, which keeps
        // the previous position out of the result.
        const double end = recorder.Seconds();
        const float left = recorder.ChannelRms(0, end - 0.25, end);
        const float right = recorder.ChannelRms(1, end - 0.25, end);
        // The two checks together demand a clear winner: one channel must be more than 1.5 times
        // the other. Equal channels fail one of them, whichever side is expected.
        EXPECT_EQ(right > 1.5f * left, c.louderRight) << left << " " << right;
        EXPECT_EQ(left > 1.5f * right, !c.louderRight) << left << " " << right;
    }

    // Further away is quieter.
    camera->Node().SetRotation({});
    // Straight ahead both times, so distance is what changes: 2 units here, 40 below. Twenty times
    // as far must bring the level under a fifth.
    source->Object().Node().SetPosition({0.0f, 0.0f, 2.0f});
    E().StepSeconds(0.5);
    const float near = RecentLevel(recorder);
    source->Object().Node().SetPosition({0.0f, 0.0f, 40.0f});
    E().StepSeconds(0.5);
    EXPECT_LT(RecentLevel(recorder), near * 0.2f);
}

TEST_F(AudioOutputTest, ReverbLeavesATailAfterTheSoundAndUnknownPresetsAreRefused)
{
    engine::AudioRecorder recorder(E());
    // Clearing the recording makes the window count from the start of the new click. The click
    // lasts 0.05 s, so what is heard from 0.1 to 0.6 s can only be a tail.
    const auto tailAfterClick = [&]
    {
        recorder.Clear();
        engine::AudioSource* click = Source(Tone("click", 0.05f, 1000.0f), false);
        click->SetSpatial(true);
        click->Object().Node().SetPosition({0.0f, 0.0f, 1.0f});
        click->Play();
        E().StepSeconds(1.0);
        return recorder.Rms(0.1, 0.6);
    };
    engine::AudioSystem& system = engine::AudioSystem::Of(E());
    EXPECT_LT(tailAfterClick(), 1e-6f) << "dry: silence after the click";
    ASSERT_TRUE(system.SetReverb("Cave"));
    EXPECT_EQ(system.Reverb(), "Cave");
    EXPECT_GT(tailAfterClick(), 1e-4f) << "a cave rings on";

    // "Cave" is still set at this point, so the refusal also ends the earlier preset. If it stayed
    // in force, the last measurement would hear its tail.
    EXPECT_FALSE(system.SetReverb("Cathedral"));
    EXPECT_EQ(m_log.Count(engine::LogLevel::Warning, "There is no reverb preset \"Cathedral\""), 1);
    EXPECT_EQ(system.Reverb(), "");
    EXPECT_LT(tailAfterClick(), 1e-6f) << "an unknown preset leaves the reverb off";
}

TEST_F(AudioOutputTest, ASilentClipNameOpensNoDevice)
{
    auto* source = Make("speaker")->AddComponent<engine::AudioSource>();
    // A clip given by name has no samples. The source still keeps time by the length it is told,
    // so after 0.5 s of 1 s it counts as playing, although no audio system was created for it.
    source->SetClip("no such samples");
    source->SetClipLength(1.0f);
    source->Play();
    E().StepSeconds(0.5);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(engine::AudioSystem::Find(E()), nullptr);
}

TEST_F(AudioOutputTest, ARecorderOutlivingItsEngineKeepsWhatItHeard)
{
    // Held by pointer so that its end can be chosen: the engine is replaced first, and the
    // recorder is destroyed only after its samples, 9600 values, have been checked.
    auto recorder = std::make_unique<engine::AudioRecorder>(E());
    E().StepFrames(6);
    MakeEngine(); // the old engine and its device go first
    EXPECT_EQ(recorder->Samples().size(), 6u * 800u * 2u);
    recorder.reset();
}
