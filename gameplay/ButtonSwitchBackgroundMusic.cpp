#include "gameplay/ButtonSwitchBackgroundMusic.h"

#include "ads/AdsManager.h"
#include "gameplay/SetShown.h"
#include "platform/engine/audio/AudioMixer.h"

namespace
{
constexpr float kMusicDecibels = -30.0f;
constexpr float kMutedDecibels = -80.0f;
} // namespace

void ButtonSwitchBackgroundMusic::OnFirstActive()
{
    gameplay::SetShown(buttonOFF, false);
    SetVolume(kMusicDecibels);
}

void ButtonSwitchBackgroundMusic::SwitchOn()
{
    gameplay::SetShown(buttonON, false);
    gameplay::SetShown(buttonOFF, true);
    BackgroundMusicON();
    if (auto* ads = Quillmar::Ads::AdsManager::Instance())
        ads->ShowInterstitisalAds();
}

void ButtonSwitchBackgroundMusic::SwitchOff()
{
    gameplay::SetShown(buttonON, true);
    gameplay::SetShown(buttonOFF, false);
    BackgroundMusicOFF();
    if (auto* ads = Quillmar::Ads::AdsManager::Instance())
        ads->ShowInterstitisalAds();
}

// The on face turns the mute on, hence "music on" sets the muted level.
void ButtonSwitchBackgroundMusic::BackgroundMusicON()
{
    SetVolume(kMutedDecibels);
}

void ButtonSwitchBackgroundMusic::BackgroundMusicOFF()
{
    SetVolume(kMusicDecibels);
}

void ButtonSwitchBackgroundMusic::SetVolume(float decibels)
{
    // The mixer warns by itself when "Volume" is not exposed.
    if (_audioMixer)
        _audioMixer->SetFloat("Volume", decibels);
}
