#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine
{
class Terrain;
}

namespace Veldra
{

/// The world toolkit's authoring helpers that the runtime calls.
class VeldraUtils
{
public:
    VeldraUtils() = delete;

    /// Loads each named streamed tile (every tile without names), applies `function` to its terrain
    /// and saves the tile. An authoring feature: the game has no tile editing, so this does nothing.
    static void CallFunctionOnDynamicLoadedTerrains(const std::function<void(engine::Terrain*)>& function,
                                                    bool markSceneDirty,
                                                    const std::vector<std::string>* terrainNames,
                                                    const std::string& progressText)
    {
        (void)function, (void)markSceneDirty, (void)terrainNames, (void)progressText;
    }
};

} // namespace Veldra
