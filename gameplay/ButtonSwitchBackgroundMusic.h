#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/SceneObject.h"

#include <memory>

namespace engine
{
class AudioMixer;
}

/// The settings' music switch: its on face mutes the background music (-80 dB), its off face
/// brings it back (-30 dB), each press followed by an interstitial request. The level lives in the
/// mixer's exposed parameter "Volume" and is not stored: every run starts at -30 dB.
class ButtonSwitchBackgroundMusic : public engine::Component
{
public:
    /// The switch's on face; pressing it mutes the music.
    engine::Ref<engine::SceneObject> buttonON;
    /// The switch's off face; pressing it restores the music.
    engine::Ref<engine::SceneObject> buttonOFF;
    /// The mixer whose exposed parameter "Volume" carries the music level in decibels.
    std::shared_ptr<engine::AudioMixer> _audioMixer;

    /// Bound to the on face: shows the off face, mutes the music and requests an interstitial.
    void SwitchOn();
    /// Bound to the off face: shows the on face, restores the music and requests an interstitial.
    void SwitchOff();

protected:
    void OnFirstActive() override;

private:
    void BackgroundMusicON();
    void BackgroundMusicOFF();
    void SetVolume(float decibels);
};
