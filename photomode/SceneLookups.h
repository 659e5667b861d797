#pragma once

namespace engine
{
class Camera;
class Engine;
class Light;
class SceneObject;
class Terrain;
} // namespace engine

namespace Veldra
{

/// The toolkit's lookups of the scene objects photo mode works on.
class SceneLookups
{
public:
    SceneLookups() = delete;

    /// The engine's main camera, else the first enabled camera.
    static engine::Camera* MainCamera(engine::Engine& engine);
    /// The first object named "ThirdPersonController", "FPSController", "FlyCam", "Player" or
    /// "Veldra Car", else the object of the first camera.
    static engine::SceneObject* Player(engine::Engine& engine);
    /// The first enabled directional light.
    static engine::Light* MainSunLight(engine::Engine& engine);
    /// The active terrain: the one under the main camera, else the first enabled one.
    static engine::Terrain* ActiveTerrain(engine::Engine& engine);
};

} // namespace Veldra
