/*
 * Looks up the source and controller once, then each frame either pauses the source or passes both
 * to the subclass's Follow.
 */
#include "platform/vehicle/VehicleSound.h"

#include "platform/engine/Engine.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/vehicle/VehicleController.h"

namespace engine::vehicle
{

void VehicleSound::OnFirstActive()
{
    m_source = Object().GetComponent<AudioSource>();
    m_controller = Object().GetComponentInParent<VehicleController>();
    if (AudioSource* source = m_source.Get())
    {
        source->SetLoop(true);
        Prepare(*source);
    }
}

void VehicleSound::OnFrame()
{
    AudioSource* source = m_source.Get();
    const VehicleController* controller = m_controller.Get();
    if (!source || !controller)
        return;
    if (GetEngine().TimeScale() <= 0.0f)
    {
        source->Pause();
        return;
    }
    // Comes before Follow, so whatever Follow decides about playing or stopping has the last word
    // this frame.
    source->UnPause();
    Follow(*source, *controller);
}

} // namespace engine::vehicle
