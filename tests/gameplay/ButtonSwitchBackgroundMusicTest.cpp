/*
 * Checks the background music button, which swaps two face objects, sets the mixer's "Volume"
 * parameter to -30 or -80, and requests an interstitial on each press. The fixture's constructor
 * exposes the parameter, then StartSwitch wires up the component and steps once so that it starts.
 */
#include "gameplay/ButtonSwitchBackgroundMusic.h"

#include "gameplay/GameplayTest.h"
#include "platform/engine/audio/AudioMixer.h"

using namespace gameplay_test;
using engine::SceneObject;

namespace
{
class ButtonSwitchBackgroundMusicTest : public GameplayTest
{
protected:
    SceneObject* on = nullptr;
    SceneObject* off = nullptr;
    ButtonSwitchBackgroundMusic* sw = nullptr;
    std::shared_ptr<engine::AudioMixer> mixer = std::make_shared<engine::AudioMixer>("Master");

    // The initial 0 differs from both levels the switch uses, so reading -30 after the start
    // proves that the switch wrote it.
    ButtonSwitchBackgroundMusicTest() { mixer->ExposeParameter("Volume", 0.0f); }

    void StartSwitch()
    {
        on = Make("On");
        off = Make("Off");
        sw = Make("MusicSwitch")->AddComponent<ButtonSwitchBackgroundMusic>();
        sw->buttonON = on;
        sw->buttonOFF = off;
        sw->_audioMixer = mixer;
        E().Step();
    }
    float Volume() const
    {
        // No test expects 1, so a failed lookup cannot pass as a real level.
        float value = 1.0f;
        mixer->GetFloat("Volume", value);
        return value;
    }
};
} // namespace

TEST_F(ButtonSwitchBackgroundMusicTest, StartsAtMinusThirtyShowingTheOnFace)
{
    StartSwitch();
    EXPECT_FLOAT_EQ(Volume(), -30.0f);
    EXPECT_TRUE(on->ActiveSelf());
    EXPECT_FALSE(off->ActiveSelf());
}

TEST_F(ButtonSwitchBackgroundMusicTest, OnFaceMutesAndOffFaceRestoresEachWithAnInterstitial)
{
    StartAds();
    StartSwitch();

    // Pressing the visible "on" face turns the music off, so SwitchOn mutes.
    sw->SwitchOn();
    EXPECT_FLOAT_EQ(Volume(), -80.0f);
    EXPECT_FALSE(on->ActiveSelf());
    EXPECT_TRUE(off->ActiveSelf());
    EXPECT_EQ(InterstitialRequests(), 1);

    sw->SwitchOff();
    EXPECT_FLOAT_EQ(Volume(), -30.0f);
    EXPECT_TRUE(on->ActiveSelf());
    EXPECT_FALSE(off->ActiveSelf());
    EXPECT_EQ(InterstitialRequests(), 2);
}
