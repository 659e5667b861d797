#pragma once

#include "platform/engine/math/Color.h"

#include <string>

namespace engine
{
class Engine;
}

namespace content
{

/// The light and air of one level: the time of day it is played at. Each level has its own, so
/// arriving at a new level shows a new place.
struct LevelLook
{
    /// Name of the level's procedural sky material (made on first use).
    std::string skyName = "Mountain Sky";
    /// Degrees the sun stands above the horizon.
    float sunElevation = 50.0f;
    /// Heading of the sunlight, degrees: 0 shines along +z (the sun behind a truck at the start),
    /// 90 along +x.
    float sunHeading = -30.0f;
    engine::Color sunColor{1.0f, 0.96f, 0.90f, 1.0f};
    float sunIntensity = 1.1f;
    /// Light from the sky on shaded sides.
    engine::Color ambient{0.42f, 0.46f, 0.52f, 1.0f};
    /// Haze that far slopes fade into.
    engine::Color fogColor{0.74f, 0.80f, 0.87f, 1.0f};
    float fogDensity = 0.0016f;
    /// The procedural sky's colours: overhead, at the horizon, below it.
    engine::Color skyTop{0.25f, 0.45f, 0.80f, 1.0f};
    engine::Color skyHorizon{0.75f, 0.82f, 0.90f, 1.0f};
    engine::Color skyGround{0.35f, 0.33f, 0.30f, 1.0f};
    /// The road's surface.
    engine::Color roadColor{0.32f, 0.31f, 0.30f, 1.0f};

    /// Creates the sun in the active scene and sets the engine's fog, ambient light and sky.
    void Apply(engine::Engine& engine) const;
};

} // namespace content
