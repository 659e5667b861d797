#pragma once

#include <memory>

namespace engine
{
class AudioMixer;
class AudioSource;
class SceneObject;
} // namespace engine

namespace content
{

/// The game's one mixer asset, "GameMixer", shared by the whole run: the group "Music", whose
/// volume is the exposed parameter "Volume" (the settings' music switch sets it; every run starts
/// at -30 dB), and the group "Effects" (exposed as "EffectsVolume", 0 dB) for everything else.
class GameMixer
{
public:
    static constexpr const char* kMusicGroup = "Music";
    static constexpr const char* kMusicVolume = "Volume";
    static constexpr const char* kEffectsGroup = "Effects";
    static constexpr const char* kEffectsVolume = "EffectsVolume";
    /// The music's level at the start of a run, decibels.
    static constexpr float kMusicDecibels = -30.0f;

    /// The mixer, made on first use.
    static const std::shared_ptr<engine::AudioMixer>& Get();

    /// Adds a source playing the clip `clip` into `group` of the mixer.
    static engine::AudioSource* AddSource(engine::SceneObject& object, const char* clip, const char* group);
};

} // namespace content
