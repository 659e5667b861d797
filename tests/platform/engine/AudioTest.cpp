/*
 * Checks the state and timing of audio sources whose clips are just a name and a length, so
 * nothing is measured as sound. The tests change a source or the application's audio settings,
 * step the engine, and read back position, audible volume and the log. Mixer parameters are tested
 * without an engine, against a log capture of their own.
 */
#include "platform/engine/audio/AudioMixer.h"
#include "platform/engine/audio/AudioSource.h"
#include "support/EngineTest.h"

#include <limits>

namespace
{
constexpr double kFrame = 1.0 / 60.0;

class AudioTest : public testing_support::EngineTest
{
protected:
    // A named clip carries no length of its own here, so the length is passed in. A length of 0
    // means unknown, and such a clip does not end by itself.
    engine::AudioSource* MakeSource(const std::string& clip, float length, bool loop)
    {
        auto* source = Make("speaker")->AddComponent<engine::AudioSource>();
        source->SetClip(clip);
        source->SetClipLength(length);
        source->SetLoop(loop);
        return source;
    }
};
} // namespace

TEST_F(AudioTest, PlaybackRunsInRealTimeUntilTheClipEndsOrItIsStopped)
{
    struct Case
    {
        const char* what;
        float length;
        bool loop;
        double seconds; ///< real seconds played, with the game frozen
        bool playingAfter;
        // A one-shot past its end reads 0 again, while a loop wraps around: 2.5 s into a clip of 2
        // s is position 0.5.
        double positionAfter;
    };
    const Case cases[] = {
        {"one-shot, half way", 2.0f, false, 1.0, true, 1.0},
        {"one-shot, past its end", 2.0f, false, 2.5, false, 0.0},
        {"looping, past its end", 2.0f, true, 2.5, true, 0.5},
        {"unknown length plays on", 0.0f, false, 30.0, true, 30.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        engine::AudioSource* source = MakeSource("horn", c.length, c.loop);
        E().SetTimeScale(0.0f); // sound does not stop with the game
        source->Play();
        EXPECT_TRUE(source->IsPlaying());
        E().StepSeconds(c.seconds);
        EXPECT_EQ(source->IsPlaying(), c.playingAfter);
        // Playback moves on in whole frames, so two of them, about 0.033 s, are allowed as slack.
        EXPECT_NEAR(source->PlaybackSeconds(), c.positionAfter, 2 * kFrame);
        E().SetTimeScale(1.0f);
    }
    EXPECT_TRUE(m_log.Lines().empty());
}

TEST_F(AudioTest, StateChangesOfASource)
{
    // With an unknown length the clip cannot run out during the seconds stepped below, so a stop
    // can only come from the call being tested.
    engine::AudioSource* source = MakeSource("music", 0.0f, true);
    E().App().Audio().masterVolume = 0.5f;
    source->SetVolume(0.8f);
    EXPECT_EQ(source->AudibleVolume(), 0.0f) << "stopped";
    source->Play();
    // The source's volume times the master volume: 0.8 * 0.5 = 0.4.
    EXPECT_FLOAT_EQ(source->AudibleVolume(), 0.4f);

    source->SetMute(true);
    E().StepSeconds(1.0);
    EXPECT_TRUE(source->IsPlaying()) << "muted, not stopped";
    EXPECT_EQ(source->AudibleVolume(), 0.0f);
    source->SetMute(false);

    E().App().Audio().paused = true;
    // Read after the pause is set, so the comparison below can be exact: no playback time may be
    // added in that second.
    const double at = source->PlaybackSeconds();
    E().StepSeconds(1.0);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(source->PlaybackSeconds(), at) << "paused audio stands still";
    EXPECT_EQ(source->AudibleVolume(), 0.0f);
    E().App().Audio().paused = false;

    // The source is still playing here. Play takes it back to the start at once, without waiting
    // for a frame.
    source->Play();
    EXPECT_EQ(source->PlaybackSeconds(), 0.0) << "play again restarts";
    source->SetClip("other tune");
    EXPECT_FALSE(source->IsPlaying()) << "a new clip stops the old one";
    source->Play();
    source->Object().SetActive(false);
    EXPECT_FALSE(source->IsPlaying()) << "deactivation stops";
    // Becoming active again does not resume the sound; a new Play would be needed.
    source->Object().SetActive(true);
    EXPECT_FALSE(source->IsPlaying());

    // Volume is held between 0 and 1. NaN comes last on purpose of the check: 2.0 has just left
    // the volume at 1, so the 0 read below shows that NaN is turned into 0 and not ignored.
    for (float v : {-1.0f, 2.0f, std::numeric_limits<float>::quiet_NaN()})
        source->SetVolume(v);
    EXPECT_EQ(source->Volume(), 0.0f);
    source->SetVolume(2.0f);
    EXPECT_EQ(source->Volume(), 1.0f);
    EXPECT_TRUE(m_log.Lines().empty());
}

TEST_F(AudioTest, SourcesThatCannotPlay)
{
    engine::AudioSource* silent = MakeSource("", 1.0f, false);
    silent->Play();
    EXPECT_FALSE(silent->IsPlaying());
    EXPECT_TRUE(m_log.Lines().empty()) << "no clip is no failure";

    // Unlike a source without a clip, an inactive one that is told to play leaves a warning naming
    // its object.
    engine::AudioSource* hidden = MakeSource("horn", 1.0f, false);
    hidden->Object().SetActive(false);
    hidden->Play();
    EXPECT_FALSE(hidden->IsPlaying());
    EXPECT_EQ(m_log.Count(engine::LogLevel::Warning, "Audio source on speaker cannot play while inactive"),
              1);
}

TEST_F(AudioTest, PlayAtStartBeginsAtFirstActivation)
{
    engine::SceneObject* o = Make("jukebox");
    // Deactivated before the component is added, so clip and flag are in place before the object
    // is first shown.
    o->SetActive(false);
    auto* source = o->AddComponent<engine::AudioSource>();
    source->SetClip("theme");
    source->SetPlayAtStart(true);
    o->SetActive(true);
    // Activation alone does not start the sound; it begins in the next frame.
    EXPECT_FALSE(source->IsPlaying());
    E().Step();
    EXPECT_TRUE(source->IsPlaying());
}

TEST(AudioMixerTest, ExposedParametersKeepTheirValuesAndUnknownNamesAreRefused)
{
    engine::LogCapture log;
    engine::AudioMixer mixer("Music");
    mixer.ExposeParameter("Volume", 0.0f);
    mixer.ExposeParameter("Reverb", -10.0f);

    struct Case
    {
        const char* name;
        float value;
        bool accepted;
        float readBack; ///< what "Volume" reads afterwards
        const char* warning;
    };
    // The rows run in order on one mixer, so each builds on the last. Once -30 is accepted, both
    // refused rows must still read -30. Names are case-sensitive.
    const Case cases[] = {
        {"Volume", -80.0f, true, -80.0f, nullptr},
        {"Volume", -30.0f, true, -30.0f, nullptr},
        {"volume", -5.0f, false, -30.0f, "Audio mixer \"Music\" exposes no parameter \"volume\""},
        {"Volume", std::numeric_limits<float>::infinity(), false, -30.0f,
         "Audio mixer \"Music\" parameter \"Volume\" must be finite"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        log.Clear();
        EXPECT_EQ(mixer.SetFloat(c.name, c.value), c.accepted);
        // Starts at a value that no row expects, so a GetFloat that reports success without
        // writing would be noticed.
        float volume = 1.0f;
        EXPECT_TRUE(mixer.GetFloat("Volume", volume));
        EXPECT_EQ(volume, c.readBack);
        EXPECT_EQ(log.Lines().size(), c.warning ? 1u : 0u);
        if (c.warning)
        {
            EXPECT_EQ(log.Count(engine::LogLevel::Warning, c.warning), 1);
        }
    }

    // A failed lookup must leave the caller's variable as it was.
    float untouched = 7.0f;
    EXPECT_FALSE(mixer.GetFloat("Pitch", untouched));
    EXPECT_EQ(untouched, 7.0f);
    EXPECT_TRUE(mixer.HasParameter("Reverb"));
    // Sorted by name, not by order of exposure: "Volume" was exposed first.
    EXPECT_EQ(mixer.ParameterNames(), (std::vector<std::string>{"Reverb", "Volume"}));
}
