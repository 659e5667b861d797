#pragma once

#include "platform/vehicle/VehicleSound.h"

namespace engine::vehicle
{

/// The truck's engine note: its pitch rises with road speed and engine load and its volume grows
/// with load, from an idle rumble to a working roar. The note starts with the engine and dies when
/// the tank runs dry; changes are eased so that pedal stabs do not click.
class EngineSound : public VehicleSound
{
public:
    float idlePitch = 0.7f;    ///< pitch at a standstill with no load
    float topPitch = 1.9f;     ///< pitch at topSpeedKmh under full load
    float loadPitch = 0.2f;    ///< pitch added by full load at any speed
    float topSpeedKmh = 60.0f; ///< speed at which the pitch stops rising
    float idleVolume = 0.25f;  ///< volume at idle, 0..1
    float fullVolume = 0.6f;   ///< volume under full load, 0..1
    float easing = 6.0f;       ///< how fast pitch and volume follow, per second

    /// The pitch and volume the note heads for at this speed (km/h) and load (0..1).
    float TargetPitch(float speedKmh, float load) const;
    float TargetVolume(float load) const;

protected:
    void Prepare(AudioSource& source) override;
    void Follow(AudioSource& source, const VehicleController& controller) override;
};

} // namespace engine::vehicle
