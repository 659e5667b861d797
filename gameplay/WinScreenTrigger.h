#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Routine.h"

namespace engine
{
class AudioSource;
}

namespace Quillmar
{

/// The goal zone of a level, on a trigger volume with the success sound beside it. Every collider
/// of an object tagged "Vehicle" that enters opens the level complete menu, starts the sound if it
/// is not playing and unlocks the next level in the stored progress "levelAt", which only grows.
/// The level keeps running behind the menu.
class WinScreenTrigger : public engine::Component
{
public:
    /// Build index of the level after this one (the active scene's + 1), fixed at first activation.
    int nextSceneLoad = 0;

    /// A routine for a scene to start: waits 0.5 seconds of game time, then asks the ads facade for
    /// an interstitial. The zone never starts it itself.
    engine::Routine ShowInterstitialAd();

protected:
    void OnFirstActive() override;
    void OnTriggerEntered(engine::Collider& other) override;

private:
    void UnlockNextLevel();

    engine::Ref<engine::AudioSource> _audioSource;
};

} // namespace Quillmar
