#pragma once

#include "platform/engine/math/Vector3.h"

#include <vector>

namespace engine
{
class Camera;
class Engine;
} // namespace engine

namespace content
{

/// The weather of free roam: the global weather with rain and snow showers that come and go, wind
/// that gusts and bends the snow, their sounds, and two interiors over the road (a shed near the
/// start, a tunnel further on) whose reverb and dry air take over while the camera is inside.
class FreeRoamWeather
{
public:
    FreeRoamWeather() = delete;

    /// Metres along the road from its start to the shed and to the tunnel.
    static constexpr float kShedAt = 45.0f;
    static constexpr float kTunnelAt = 420.0f;
    static constexpr const char* kShedName = "Truck Shed";
    static constexpr const char* kTunnelName = "Rock Tunnel";
    /// The parent of the interiors: moved with the world at each shift of the floating origin.
    static constexpr const char* kFixturesName = "Weather Fixtures";

    /// Builds the weather, and the interiors along `road` (world points, start first; none when it
    /// is shorter than the tunnel's place). `camera` is the player's.
    static void Build(engine::Engine& engine, engine::Camera& camera, const std::vector<engine::Vector3>& road);
};

} // namespace content
