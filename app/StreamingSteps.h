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
};

} // namespace app
