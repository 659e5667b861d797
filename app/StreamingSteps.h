#pragma once

#include "app/ScenarioExecutor.h"

#include <string>
#include <string_view>

namespace engine
{
class Engine;
}

namespace app
{

/// What the scenario steps read from the streamed world.
class StreamingSteps
{
public:
    /// The state name ("loaded", "cached", "unloaded") of the tile whose regular scene's name
    /// starts with `name` (e.g. "Terrain_3_5"); empty when there is no such tile.
    static std::string TileState(std::string_view name);
    /// Tiles whose regular scene is loaded; -1 when the world is not streamed.
    static int LoadedTiles();
    /// Empty when every wheel of the truck touches the ground over a loaded tile; otherwise why not.
    static std::string GroundProblem(engine::Engine& engine);
    /// Follows the world's road for `seconds`, checking the ground under the truck every frame once
    /// it drives (gravity on), and counting the tile borders it crosses.
    static StepOutcome DriveRoad(engine::Engine& engine, double seconds, int minBorders);
    /// Puts the truck on the road `fraction` (0..1) of the way round its loop, facing along it, and
    /// holds it there at rest, gravity off, until the ground under every wheel is loaded (at most
    /// `kTeleportWaitSeconds`); then lets it go.
    static StepOutcome TeleportToRoad(engine::Engine& engine, double fraction);
    /// Drives on along the road to the next place where an edge of the truck's regular loading box
    /// lies on a tile border, then for `seconds` forward and back in reverse across it, checking
    /// the ground under every wheel each frame; fails when the box edge never crossed the border.
    static StepOutcome ShuttleAcrossLoadingEdge(engine::Engine& engine, double seconds);

    /// Longest wait for the ground after a teleport, simulated seconds.
    static constexpr double kTeleportWaitSeconds = 30.0;
};

} // namespace app
