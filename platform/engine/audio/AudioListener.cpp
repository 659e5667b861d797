/*
 * Keeps the listener registered with the engine's audio system while enabled; disabling tolerates
 * a system that Find does not return.
 */
#include "platform/engine/audio/AudioListener.h"

#include "platform/engine/Engine.h"
#include "platform/engine/audio/AudioSystem.h"

namespace engine
{

void AudioListener::OnEnabled()
{
    AudioSystem::Of(GetEngine()).AddListener(*this);
}

void AudioListener::OnDisabled()
{
    if (AudioSystem* system = AudioSystem::Find(GetEngine()))
        system->RemoveListener(*this);
}

} // namespace engine
