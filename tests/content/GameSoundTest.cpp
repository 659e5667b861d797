// The game's sound as the player hears it, measured in the loopback recording.

#include "content/GameBuildList.h"
#include "content/audio/GameMixer.h"
#include "content/audio/GameSounds.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/AudioMixer.h"
#include "platform/engine/audio/AudioRecorder.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/mobile/MobileServices.h"
#include "platform/ui/Button.h"
#include "platform/vehicle/EngineSound.h"
#include "shell/GameMenu.h"
#include "support/EngineTest.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace content
{
namespace
{

class GameSoundTest : public testing_support::EngineTest
{
protected:
    GameSoundTest()
    {
        GameBuildList::AddTo(E().Scenes());
        E().Scenes().Load(0);
        E().StepSeconds(4.0); // the splash into the main menu
        // A full-screen advertisement pauses the sound; these tests listen to the menus alone.
        if (auto* services = engine::mobile::MobileServices::Get())
            services->Settings().interstitialReadiness = engine::mobile::AdReadiness::NotReady;
    }

    /// What plays now, for messages.
    std::string Playing()
    {
        std::string names;
        for (const auto* source : E().FindComponents<engine::AudioSource>())
            if (source->IsPlaying())
                names += source->Object().Name() + ":" + source->Clip() + " ";
        return names;
    }

    /// Clicks the active button with this label; false when there is none.
    bool Press(const std::string& label)
    {
        for (auto* button : E().FindComponents<engine::ui::Button>())
            if (button->Label() == label)
                return button->Click();
        return false;
    }

    /// The level of what was played over the last `seconds`.
    static float Recent(const engine::AudioRecorder& recorder, double seconds)
    {
        return recorder.Rms(recorder.Seconds() - seconds, recorder.Seconds());
    }
};

TEST_F(GameSoundTest, EverySoundTheScenesNameHasSamples)
{
    for (const char* clip :
         {GameSounds::kEngine, GameSounds::kBrake, GameSounds::kSplash, GameSounds::kLevelComplete,
          GameSounds::kFall, GameSounds::kCrash, GameSounds::kClick, GameSounds::kMusic})
    {
        SCOPED_TRACE(clip);
        const auto samples = engine::AudioClipLibrary::Find(clip);
        ASSERT_NE(samples, nullptr);
        EXPECT_GT(samples->Length(), 0.04f);
        float peak = 0.0f;
        for (float s : samples->Samples())
            peak = std::max(peak, std::fabs(s));
        EXPECT_GT(peak, 0.5f) << "audible";
        EXPECT_LE(peak, 0.9f) << "headroom for mixing";
    }
}

TEST_F(GameSoundTest, TheMusicSwitchSilencesTheMusicInTheRecordingAndBringsItBack)
{
    ASSERT_EQ(E().Scenes().ActiveScene().Name(), "Main_Menu");
    ASSERT_TRUE(Press("Settings"));
    E().StepSeconds(0.5);
    engine::AudioRecorder recorder(E());
    E().StepSeconds(1.0);
    const float music = Recent(recorder, 1.0);
    EXPECT_GT(music, 1e-3f) << "the music plays at -30 dB";

    // Each press clicks; the level is measured after the click has died away.
    ASSERT_TRUE(Press("Music: On"));
    float volume = 0.0f;
    GameMixer::Get()->GetFloat("Volume", volume);
    EXPECT_FLOAT_EQ(volume, -80.0f);
    E().StepSeconds(1.5);
    EXPECT_LT(Recent(recorder, 1.0), 1e-6f) << "silence after switching the music off";

    ASSERT_TRUE(Press("Music: Off"));
    E().StepSeconds(1.5);
    EXPECT_NEAR(Recent(recorder, 1.0) / music, 1.0f, 0.5f) << "the music is back at its level";
    GameMixer::Get()->GetFloat("Volume", volume);
    EXPECT_FLOAT_EQ(volume, -30.0f);
}

TEST_F(GameSoundTest, TheMusicIsHeardOverTheEngineAtFullThrottle)
{
    E().Scenes().Load("Level1");
    E().Step();
    Quillmar::UI::GameMenu::Open(); // as the loading screen does once the level is in
    E().GetInput().PressKey(engine::KeyCode::UpArrow);
    E().StepSeconds(4.0);
    engine::AudioRecorder recorder(E());
    const auto& mixer = GameMixer::Get();
    // Each part alone, the other group silenced, while the truck climbs under full load.
    mixer->SetFloat(GameMixer::kMusicVolume, engine::AudioMixer::kSilentDecibels);
    E().StepSeconds(1.5);
    const float engineAlone = Recent(recorder, 1.0);
    mixer->SetFloat(GameMixer::kMusicVolume, GameMixer::kMusicDecibels);
    mixer->SetFloat(GameMixer::kEffectsVolume, engine::AudioMixer::kSilentDecibels);
    E().StepSeconds(1.5);
    const float musicAlone = Recent(recorder, 1.0);
    mixer->SetFloat(GameMixer::kEffectsVolume, 0.0f);
    E().GetInput().ReleaseKey(engine::KeyCode::UpArrow);
    ASSERT_GT(engineAlone, 1e-3f) << Playing();
    const float decibels = 20.0f * std::log10(musicAlone / engineAlone);
    EXPECT_GT(decibels, -16.0f) << "background music, not buried under the engine";
    EXPECT_LT(decibels, -6.0f) << "but still behind it";
}

TEST_F(GameSoundTest, AButtonPressIsHeard)
{
    GameMixer::Get()->SetFloat(GameMixer::kMusicVolume, engine::AudioMixer::kSilentDecibels);
    E().Step(); // the music's gain glides to zero within the frame
    engine::AudioRecorder recorder(E());
    E().StepSeconds(0.5);
    EXPECT_LT(Recent(recorder, 0.5), 1e-6f) << Playing();
    ASSERT_TRUE(Press("Messages"));
    E().StepFrames(3);
    EXPECT_GT(Recent(recorder, 0.05), 1e-2f) << "the click";
    E().StepSeconds(0.5);
    EXPECT_LT(Recent(recorder, 0.3), 1e-6f) << "and its object is gone";
    EXPECT_EQ(E().FindObject("Click Sound"), nullptr);
    GameMixer::Get()->SetFloat(GameMixer::kMusicVolume, GameMixer::kMusicDecibels);
}

} // namespace
} // namespace content
