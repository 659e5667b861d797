#pragma once

#include "platform/engine/Template.h"
#include "platform/engine/math/Quaternion.h"
#include "platform/engine/math/Vector3.h"

#include <filesystem>
#include <memory>
#include <vector>

namespace engine
{
class Engine;
}

namespace content
{

/// Free roam on the generated world: a grid of terrain tiles streamed in and out around the truck,
/// with a loading screen while the first tiles arrive. The world's files are written at build time
/// (tools/ridgehaul_worldgen) into RIDGEHAUL_WORLD_DIR.
class StreamedWorld
{
public:
    static constexpr const char* kLoadingScreen = "Veldra Loading Screen";
    /// The parent of the walls along the world's edges (the same name as a level's).
    static constexpr const char* kWorldEdge = "WorldEdge";

    /// Folder of the world's files: $RIDGEHAUL_WORLD_DIR when set, else the build's world folder.
    static std::filesystem::path Folder();
    /// The world's files are there.
    static bool Available();
    /// The road's middle line round the world, start first, in unshifted world space; empty when
    /// the world is missing.
    static const std::vector<engine::Vector3>& Route();
    /// Horizontal distance (metres) from the world origin at which the world shifts back under the
    /// truck: two tiles, so shifts stay rare and no coordinate grows past half a kilometre.
    static constexpr float kOriginThreshold = 512.0f;
    /// An engine position in unshifted world space (the floating origin added; unchanged where
    /// nothing streams).
    static engine::Vector3 Unshifted(engine::Vector3 enginePosition);

    /// Where the truck starts: on the road, facing along it.
    struct Start
    {
        engine::Vector3 position;
        engine::Quaternion rotation;
    };
    /// Creates the loader manager on the world's storage and the loading screen. Returns false
    /// (with a warning) when the world cannot be read.
    static bool Build(engine::Engine& engine, Start& start);
    /// Puts the floating origin on the main camera and enrols the world's walls and the skid
    /// marks; the truck enrols itself (StreamingTruck). The tiles are placed by the manager at
    /// each shift. Call once the camera exists, before the truck is made.
    static void CarryFloatingOrigin(engine::Engine& engine);
    /// A truck template whose copies request the tiles around them, wait for the ground under
    /// them before gravity takes hold, and move with the floating origin.
    static std::shared_ptr<const engine::Template>
    StreamingTruck(std::shared_ptr<const engine::Template> truck);
};

} // namespace content
