#pragma once

#include "content/levels/LevelProfile.h"
#include "content/levels/MountainTerrain.h"
#include "platform/engine/Template.h"

#include <memory>

namespace engine
{
class Engine;
}

namespace content
{

/// Builds one level scene from its profile: the mountain terrain with its ground, the truck's
/// start point and spawner, a trailer at the start where the profile asks for one, the goal zone
/// and the three failure zones (the water basin, the cliff edge and the road barrier) of a
/// mission with its out-of-bounds zones along the terrain's edges (free roam has solid walls
/// there instead), the skid mark cleaner, the frame rate setter, the first-run cross-promotion panel, the
/// driving screen, a camera that follows the truck and the sun.
class LevelScene
{
public:
    /// Object names inside a level scene, for scenarios and tests.
    static constexpr const char* kTerrain = "Terrain";
    static constexpr const char* kTruckPosition = "TruckPosition";
    static constexpr const char* kGoal = "Goal";
    static constexpr const char* kWater = "Water";
    static constexpr const char* kCliff = "Cliff";
    static constexpr const char* kBarrier = "Barrier";
    /// The failure zones along a mission terrain's edges and under it (children of this object).
    static constexpr const char* kOutOfBounds = "OutOfBounds";
    /// The posts that show where a mission's out-of-bounds zones begin (children of this object).
    static constexpr const char* kBoundsPosts = "BoundsPosts";
    /// The failure zones in the ravine below a ledge road (children of this object).
    static constexpr const char* kRavine = "Ravine";
    /// The solid walls along the free-roam terrain's edges.
    static constexpr const char* kWorldEdge = "WorldEdge";
    static constexpr const char* kCrossPromotion = "CrossPromotion";

    /// The terrain of a level, made on first use and kept for the rest of the run (terrains are
    /// costly to make and the same profile always makes the same one).
    static const MountainTerrain& TerrainOf(const LevelProfile& level);

    /// Creates the level's objects in the active scene; `truck` is the template the spawner copies.
    static void Build(engine::Engine& engine, const LevelProfile& level,
                      const std::shared_ptr<const engine::Template>& truck);
};

} // namespace content
