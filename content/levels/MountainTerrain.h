#pragma once

#include "platform/engine/math/Vector3.h"
#include "platform/engine/physics/HeightGrid.h"

#include <cstdint>
#include <vector>

namespace content
{

/// What a mountain terrain is made of. The same settings always give the same terrain.
struct MountainTerrainSettings
{
    std::uint64_t seed = 1;  ///< picks the mountains and the road's bends
    float size = 420.0f;     ///< metres along x and z; the terrain is centred on the world origin
    int resolution = 257;    ///< samples per side, >= 2; about 1.5 m between samples keeps the road smooth
    float maxGrade = 0.08f;  ///< rise over run the road never exceeds (0.08 = 8 %)
    float roadWidth = 10.0f; ///< metres of flat road surface
    float mountainHeight = 70.0f; ///< metres the slopes rise above the road, at most
    float bendAmplitude = 30.0f;  ///< metres the road swings sideways at its bends
    bool hazards = true;          ///< a water basin, a cliff edge and a road barrier around the start yard
    /// Which side of the start the water basin lies on: +1 the +x side (the closed side road and its
    /// barrier on the other), -1 the mirror image.
    float hazardSide = 1.0f;
    /// Metres the ground falls beside the road between the yards, on the side `ledgeSide`: the
    /// road runs along a ledge above a ravine there. 0: slopes rise on both sides.
    float ledgeDrop = 0.0f;
    /// Which side of the road the ravine lies on, driving towards the goal: +1 right, -1 left.
    float ledgeSide = 1.0f;
};

/// A box of the ravine below a ledge road, where a truck that went over the edge ends up.
struct RavineSection
{
    engine::Vector3 centre;
    float yawDegrees = 0.0f; ///< about the vertical axis, 0 along +z
    engine::Vector3 size;    ///< across the road, up, along the road
    engine::Vector3 edge;    ///< where the ground starts to fall beside the road, at the road's height
};

/// A generated mountain terrain: the height grid with a road carved from a start yard to a goal
/// yard, the road's route for drivers that follow it, and the places of the yard's hazards.
///
/// The road runs along +z: the start lies near the -z edge, the goal near the +z edge. The start
/// yard is flat; behind the start (towards -z) it ends at a cliff edge above a gorge, on its +x
/// side lies a water basin, on its -x side a closed side road where a barrier stands.
struct MountainTerrain
{
    /// The terrain heights.
    engine::HeightGrid grid;
    /// Waypoints along the middle of the road about 4 m apart, start first, goal last; y lies on
    /// the road surface.
    std::vector<engine::Vector3> route;
    /// Metres of flat road surface.
    float roadWidth = 0.0f;

    /// Whether the hazards below exist (false for open terrain without a yard).
    bool hasHazards = false;
    /// Middle of the water basin's surface.
    engine::Vector3 waterCentre;
    /// Metres from the middle to the basin's rim, at water level.
    float waterRadius = 0.0f;
    /// Middle of the cliff edge, on the yard's ground.
    engine::Vector3 cliffEdge;
    /// Metres along the cliff edge (it runs along x).
    float cliffWidth = 0.0f;
    /// Metres the ground drops behind the cliff edge.
    float cliffDrop = 0.0f;
    /// Foot of the road barrier, on the yard's ground; the barrier spans the side road along z.
    engine::Vector3 barrierPosition;
    /// Metres of side road the barrier closes.
    float barrierLength = 0.0f;
    /// +1: the closed side road runs from the barrier towards -x; -1: towards +x.
    float sideRoadDirection = 1.0f;
    /// The ravine beside a ledge road, section by section along it; empty without a ledge.
    std::vector<RavineSection> ravine;

    /// First waypoint: where the truck starts, facing +z.
    engine::Vector3 Start() const { return route.empty() ? engine::Vector3{} : route.front(); }
    /// Last waypoint: the middle of the goal yard.
    engine::Vector3 Goal() const { return route.empty() ? engine::Vector3{} : route.back(); }
    /// Metres of road from start to goal.
    float RouteLength() const;

    /// Builds the terrain of `settings`; deterministic, no randomness outside the seed.
    static MountainTerrain Generate(const MountainTerrainSettings& settings);
};

} // namespace content
