/*
 * Holds one mixer with a music group and an effects group, built when Get is first called, and
 * gives objects audio sources that play through it.
 */
#include "content/audio/GameMixer.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/audio/AudioMixer.h"
#include "platform/engine/audio/AudioSource.h"

namespace content
{

const std::shared_ptr<engine::AudioMixer>& GameMixer::Get()
{
    static const std::shared_ptr<engine::AudioMixer> mixer = []
    {
        auto made = std::make_shared<engine::AudioMixer>("GameMixer");
        made->AddGroup(kMusicGroup, kMusicVolume, kMusicDecibels);
        made->AddGroup(kEffectsGroup, kEffectsVolume, 0.0f);
        return made;
    }();
    return mixer;
}

engine::AudioSource* GameMixer::AddSource(engine::SceneObject& object, const char* clip, const char* group)
{
    auto* source = object.AddComponent<engine::AudioSource>();
    source->SetClip(clip);
    // The source is only set up here; looping and starting are left to the caller.
    source->SetOutput(Get(), group);
    return source;
}

} // namespace content
