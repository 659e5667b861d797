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
    /// The road's middle line round the world, start first; empty when the world is missing.
    static const std::vector<engine::Vector3>& Route();

    /// Where the truck starts: on the road, facing along it.
    struct Start
    {
        engine::Vector3 position;
        engine::Quaternion rotation;
    };
    /// Creates the loader manager on the world's storage and the loading screen. Returns false
    /// (with a warning) when the world cannot be read.
    static bool Build(engine::Engine& engine, Start& start);
    /// A truck template whose copies request the tiles around them and wait for the ground under
    /// them before gravity takes hold.
    static std::shared_ptr<const engine::Template>
    StreamingTruck(std::shared_ptr<const engine::Template> truck);
};

} // namespace content
