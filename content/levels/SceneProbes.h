#pragma once

#include "platform/engine/math/Vector3.h"

#include <vector>

namespace engine
{
class Engine;
}

namespace content
{

/// The reflection probes of the driving scenes: what water and the truck's paint mirror.
class SceneProbes
{
public:
    SceneProbes() = delete;

    /// Metres between probes along a road, and the distance beyond which a probe sleeps.
    static constexpr float kSpacing = 500.0f;
    static constexpr float kWakeDistance = 320.0f;
    /// The parent of the probes: moved with the world at each shift of the floating origin.
    static constexpr const char* kParentName = "Reflection Probes";

    /// Probes every kSpacing metres along `road` (world points), 2 m above it, each culled by its
    /// distance from the camera and drawing a face a frame.
    static void AlongRoad(engine::Engine& engine, const std::vector<engine::Vector3>& road);
    /// One probe a little above `surface` (a lake), serving `size` metres around it.
    static void Over(engine::Engine& engine, engine::Vector3 surface, engine::Vector3 size);
};

} // namespace content
