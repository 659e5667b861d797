/*
 * Moves a source's pitch and volume towards targets computed from speed and load. Prepare sets the
 * idle values, and each Follow covers part of the remaining distance, with the source itself
 * holding the eased state. An empty tank stops the sound; a vehicle without a fuel module never
 * runs dry.
 */
#include "platform/vehicle/EngineSound.h"

#include "platform/engine/Engine.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/vehicle/FuelModule.h"
#include "platform/vehicle/VehicleController.h"

#include <algorithm>
#include <cmath>

namespace engine::vehicle
{

float EngineSound::TargetPitch(float speedKmh, float load) const
{
    // Reversing counts like driving forwards, and a top speed of 0 or less leaves speed out of the
    // pitch.
    const float speedShare = topSpeedKmh > 0.0f ? std::min(std::fabs(speedKmh) / topSpeedKmh, 1.0f) : 0.0f;
    // With the defaults, 30 km/h at half load gives 0.7 + 1.2 * 0.5 + 0.2 * 0.5 = 1.4.
    return idlePitch + (topPitch - idlePitch) * speedShare + loadPitch * std::clamp(load, 0.0f, 1.0f);
}

float EngineSound::TargetVolume(float load) const
{
    return idleVolume + (fullVolume - idleVolume) * std::clamp(load, 0.0f, 1.0f);
}

void EngineSound::Prepare(AudioSource& source)
{
    source.SetPitch(idlePitch);
    source.SetVolume(idleVolume);
}

void EngineSound::Follow(AudioSource& source, const VehicleController& controller)
{
    const FuelModule* fuel = controller.Fuel();
    if (fuel && fuel->amount() <= 0.0f)
    {
        if (source.IsPlaying())
            source.Stop();
        return;
    }
    if (!source.IsPlaying())
        source.Play();
    // Exponential easing on real time: the note settles at the same rate whatever the frame rate.
    const float step = 1.0f - std::exp(-easing * GetEngine().Time().realDeltaTime);
    const float load = controller.EngineLoad();
    // At an easing of 6, a frame of 0.1 s covers about 45% of the gap.
    source.SetPitch(source.Pitch() + (TargetPitch(controller.SpeedKmh(), load) - source.Pitch()) * step);
    source.SetVolume(source.Volume() + (TargetVolume(load) - source.Volume()) * step);
}

} // namespace engine::vehicle
