#pragma once

#include "platform/vehicle/VehicleSound.h"

namespace engine::vehicle
{

/// The hiss and squeal of the truck's brakes, heard while the brakes are on and the truck moves
/// (not while the pedal drives it backwards), louder with brake force and speed.
class BrakeSound : public VehicleSound
{
public:
    float minSpeedKmh = 2.0f;   ///< slower than this the brakes are silent
    float fullSpeedKmh = 40.0f; ///< from this speed on the brakes are at full volume
    float volume = 0.5f;        ///< volume at full brake force and speed, 0..1

    /// The volume heard at this brake force (0..1) and speed (km/h).
    float TargetVolume(float brakes, float speedKmh) const;

protected:
    void Follow(AudioSource& source, const VehicleController& controller) override;
};

} // namespace engine::vehicle
