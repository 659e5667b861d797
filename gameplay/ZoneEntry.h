#pragma once

#include "platform/engine/Handle.h"
#include "platform/engine/Routine.h"

namespace engine
{
class AudioSource;
class Collider;
} // namespace engine

/// What the goal and failure zones share.
namespace gameplay
{

/// Whether the object owning `collider` is part of the player's truck (tagged "Vehicle").
bool IsVehicle(const engine::Collider& collider);
/// Starts the zone's sound unless it is playing already; an empty reference is skipped.
void PlayUnlessPlaying(const engine::Ref<engine::AudioSource>& source);
/// Waits 0.5 seconds of game time, then asks the ads facade for an interstitial. Holds no
/// reference to the zone, so it is safe on whichever component starts it.
engine::Routine InterstitialAfterDelay();

} // namespace gameplay
