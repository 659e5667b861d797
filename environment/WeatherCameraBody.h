#pragma once

namespace engine
{
class Camera;
class SceneObject;
} // namespace engine

namespace Veldra
{

/// Makes the player's camera something interior zones can feel: a small kinematic sphere on the
/// camera's object, on a layer that meets only the zones' triggers, so the camera neither pushes
/// the truck nor is pushed. Zones placed with `PlaceZone` see it enter and leave.
class WeatherCameraBody
{
public:
    WeatherCameraBody() = delete;

    /// The layer of the camera's sphere and the zones ("Ignore Raycast": pointer rays pass it).
    static constexpr int kLayer = 2;
    /// Radius of the camera's sphere, metres.
    static constexpr float kRadius = 0.25f;

    /// Gives the camera's object the sphere and keeps its layer away from every other layer.
    static void Attach(engine::Camera& camera);
    /// Puts an interior zone's object on the camera's layer.
    static void PlaceZone(engine::SceneObject& zone);
};

} // namespace Veldra
