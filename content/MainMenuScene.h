#pragma once

namespace engine
{
class Engine;
}

namespace content
{

/// Build index 1, "Main_Menu": the persistent menu manager with every menu template, the game
/// manager with the quit confirmation, the ads facade and the level buttons' loader. Loaded again whenever
/// the player returns to the main menu; the persistent objects of the first load survive and the new copies
/// remove themselves.
class MainMenuScene
{
public:
    /// The scene's name in the build list.
    static constexpr const char* kName = "Main_Menu";
    /// Creates the scene's objects into the active scene.
    static void Build(engine::Engine& engine);
};

} // namespace content
