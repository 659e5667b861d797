#pragma once

namespace engine
{
class Engine;
}

namespace content
{

/// Build index 0, "Splash": the title fades in over a dark screen, then (or on any key or tap)
/// fades out into the main menu scene.
class SplashScene
{
public:
    /// The scene's name in the build list.
    static constexpr const char* kName = "Splash";
    /// Creates the scene's objects into the active scene.
    static void Build(engine::Engine& engine);
};

} // namespace content
