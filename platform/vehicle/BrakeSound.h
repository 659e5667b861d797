#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

namespace engine
{
class AudioSource;
}

namespace engine::vehicle
{

class VehicleController;

/// The hiss and squeal of the truck's brakes: a looping source on the same object, heard while the
/// brakes are on and the truck moves (not while the pedal drives it backwards), louder with brake
/// force and speed. Reads the vehicle
/// controller of this object or a parent. It holds while the game is paused (time scale 0).
class BrakeSound : public Component
{
public:
    float minSpeedKmh = 2.0f;   ///< slower than this the brakes are silent
    float fullSpeedKmh = 40.0f; ///< from this speed on the brakes are at full volume
    float volume = 0.5f;        ///< volume at full brake force and speed, 0..1

    /// The volume heard at this brake force (0..1) and speed (km/h).
    float TargetVolume(float brakes, float speedKmh) const;

protected:
    void OnFirstActive() override;
    void OnFrame() override;

private:
    Ref<AudioSource> m_source;
    Ref<VehicleController> m_controller;
};

} // namespace engine::vehicle
