/*
 * Makes the objects that play the music and the button clicks, registering the sounds before a
 * source asks for its clip. The music object is found again by name, while a click gets a new
 * object each time.
 */
#include "content/audio/GameAudioObjects.h"

#include "content/audio/GameMixer.h"
#include "content/audio/GameSounds.h"
#include "platform/engine/Engine.h"
#include "platform/engine/audio/AudioSource.h"

namespace content
{

void GameAudioObjects::EnsureMusic(engine::Engine& engine)
{
    if (engine.FindObject(kMusicName))
        return;
    GameSounds::Register();
    engine::SceneObject* object = engine.CreateObject(kMusicName);
    engine::AudioSource* music = GameMixer::AddSource(*object, GameSounds::kMusic, GameMixer::kMusicGroup);
    music->SetLoop(true);
    music->SetPlayAtStart(true);
    engine.KeepAcrossLoads(object);
}

void GameAudioObjects::PlayClick()
{
    engine::Engine* engine = engine::Engine::Current();
    if (!engine)
        return;
    GameSounds::Register();
    // Kept across loads: a button that loads a scene must not cut its own click.
    engine::SceneObject* object = engine->CreateObject("Click Sound");
    engine->KeepAcrossLoads(object);
    engine::AudioSource* click = GameMixer::AddSource(*object, GameSounds::kClick, GameMixer::kEffectsGroup);
    // The object is kept across loads, so no scene change would remove it; it has to go when the
    // clip ends.
    click->SetDestroyObjectWhenDone(true);
    click->Play();
}

} // namespace content
