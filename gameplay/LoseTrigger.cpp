/*
 * Answers a vehicle collider entering the zone with the lose menu and a sound.
 */
#include "gameplay/LoseTrigger.h"

#include "gameplay/ZoneEntry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/audio/AudioSource.h"
#include "shell/LevelLoseMenu.h"

void LoseTrigger::OnFirstActive()
{
    // Stays empty when the object has no audio source; PlayUnlessPlaying then skips the sound.
    _audioSource = Object().GetComponent<engine::AudioSource>();
}

void LoseTrigger::OnTriggerEntered(engine::Collider& other)
{
    if (!gameplay::IsVehicle(other))
        return;
    Quillmar::UI::LevelLoseMenu::Open();
    gameplay::PlayUnlessPlaying(_audioSource);
}

engine::Routine LoseTrigger::ShowInterstitialAd()
{
    return gameplay::InterstitialAfterDelay();
}
