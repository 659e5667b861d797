/*
 * Turns brake force and speed into a volume and starts or stops the source to match. Follow
 * silences the sound without an input handler, while reversing, or when TargetVolume gives 0.
 */
#include "platform/vehicle/BrakeSound.h"

#include "platform/engine/audio/AudioSource.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleInputHandler.h"

#include <algorithm>
#include <cmath>

namespace engine::vehicle
{

float BrakeSound::TargetVolume(float brakes, float speedKmh) const
{
    const float speed = std::fabs(speedKmh);
    if (brakes <= 0.0f || speed < minSpeedKmh)
        return 0.0f;
    // The lower limit avoids dividing by zero when both speeds are equal.
    const float span = std::max(fullSpeedKmh - minSpeedKmh, 0.01f);
    // The added 0.2 makes the sound start at a fifth of its level instead of fading in from
    // nothing. With the defaults, full braking at 21 km/h gives 0.5 * (19 / 38 + 0.2) = 0.35.
    return volume * std::clamp(brakes, 0.0f, 1.0f) * std::min((speed - minSpeedKmh) / span + 0.2f, 1.0f);
}

void BrakeSound::Follow(AudioSource& source, const VehicleController& controller)
{
    const VehicleInputHandler* input = controller.InputHandler();
    // Held at a standstill the brake pedal drives backwards: that is the engine's work, not the
    // brakes'.
    const VehicleModel* model = controller.Model();
    const bool reversing = model && model->IsReversing();
    const float target = !input || reversing ? 0.0f : TargetVolume(input->Brakes(), controller.SpeedKmh());
    if (target <= 0.0f)
    {
        if (source.IsPlaying())
            source.Stop();
        return;
    }
    source.SetVolume(target);
    if (!source.IsPlaying())
        source.Play();
}

} // namespace engine::vehicle
