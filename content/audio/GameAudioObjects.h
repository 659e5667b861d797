#pragma once

namespace engine
{
class Engine;
}

namespace content
{

/// The sounds that belong to no scene: the background music, one object kept across scene loads,
/// and the click of menu buttons, each on an object of its own so that the menu it came from may
/// close at once without cutting it short.
class GameAudioObjects
{
public:
    /// Name of the kept object that plays the music.
    static constexpr const char* kMusicName = "Background Music";

    /// Makes sure the music plays: the first scene makes its object, later scenes find it.
    static void EnsureMusic(engine::Engine& engine);
    /// Plays one menu click in the current engine (nothing without one).
    static void PlayClick();
};

} // namespace content
