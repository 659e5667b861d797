#pragma once

namespace engine
{
class SceneManager;
}

namespace content
{

/// The game's driving scenes in the build list: the mission levels in level order, named "Level1",
/// "Level2", ..., then "FreeRoam". Appended right after the main menu, the first level lands at
/// build index 2, so level k (from 1) has build index k + 1 and loading the prefix "Level" followed
/// by the active level's build index loads the next level.
class LevelScenes
{
public:
    /// Appends the level scenes and the free-roam scene to the build list.
    static void AddTo(engine::SceneManager& scenes);
};

} // namespace content
