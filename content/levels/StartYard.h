#pragma once

#include "content/levels/MountainTerrain.h"

namespace engine
{
class Engine;
}

namespace content
{

/// What stands in a level's start yard, beside the road ahead of the truck, so that each level
/// starts in a place of its own.
enum class YardTheme
{
    None,    ///< an empty yard (free roam)
    Farm,    ///< a barn and hay bales
    Quarry,  ///< gravel heaps and a stone crusher
    Sawmill, ///< stacked logs and a cabin
    Depot,   ///< shipping containers and a water tower
    Pass,    ///< a stone hut, cairns, pines and snow
};

/// Builds the props of a start yard: plain shapes, solid where a truck could touch them, placed
/// clear of the road, the hazards and the drives into them.
class StartYard
{
public:
    /// Name of the object that holds every prop of the yard.
    static constexpr const char* kName = "Start Yard";

    /// Creates the yard's props in the active scene, mirrored with the yard's hazards.
    static void Build(engine::Engine& engine, const MountainTerrain& terrain, YardTheme theme);
};

} // namespace content
