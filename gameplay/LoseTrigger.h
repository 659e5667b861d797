#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Routine.h"

namespace engine
{
class AudioSource;
}

/// A failure zone of a level, on a trigger volume with the failure sound beside it. Every collider
/// of an object tagged "Vehicle" that enters opens the level lose menu and starts the sound if it
/// is not playing. The level keeps running behind the menu.
class LoseTrigger : public engine::Component
{
public:
    /// A routine for a scene to start: waits 0.5 seconds of game time, then asks the ads facade for
    /// an interstitial. The zone never starts it itself.
    engine::Routine ShowInterstitialAd();

protected:
    void OnFirstActive() override;
    void OnTriggerEntered(engine::Collider& other) override;

private:
    engine::Ref<engine::AudioSource> _audioSource;
};
