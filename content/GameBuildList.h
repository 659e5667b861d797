#pragma once

namespace engine
{
class SceneManager;
}

namespace content
{

/// The game's build list, in order: 0 "Splash", 1 "Main_Menu". The levels (from index 2) and
/// "FreeRoam" follow as their scenes are built; each scene has one builder class of its own.
class GameBuildList
{
public:
    /// Appends the game's scenes to the build list.
    static void AddTo(engine::SceneManager& scenes);
    /// Appends the developers' gallery scenes ("PhotoModeGallery") after the game's, so that the
    /// game's own order and its wrap-around from the last scene stay as they are.
    static void AddGalleries(engine::SceneManager& scenes);
};

} // namespace content
