// Flattening, smoothing and the material template of whole terrains.

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/physics/Terrain.h"
#include "world/streaming/TerrainLoaderManager.h"
#include "world/terrain/HeightMap.h"
#include "world/terrain/TerrainHelper.h"
#include "world/terrain/VeldraUtils.h"

namespace Veldra
{

using engine::Terrain;

namespace
{
std::vector<Terrain*> EnabledTerrains()
{
    engine::Engine* engine = engine::Engine::Current();
    return engine ? engine->Live<Terrain>().ToVector() : std::vector<Terrain*>{};
}
} // namespace

void TerrainHelper::Flatten()
{
    FlattenTerrain(EnabledTerrains());
}

void TerrainHelper::FlattenTerrain(Terrain* terrain)
{
    if (!terrain)
        return;
    const int r = terrain->Resolution();
    engine::HeightBlock zeros{r, r, std::vector<float>(static_cast<std::size_t>(r) * r, 0.0f)};
    terrain->WriteHeightBlock(0, 0, zeros);
}

void TerrainHelper::FlattenTerrain(const std::vector<Terrain*>& terrains)
{
    for (Terrain* terrain : terrains)
        FlattenTerrain(terrain);
}

void TerrainHelper::Smooth()
{
    Smooth(m_smoothIterations);
}

void TerrainHelper::Smooth(int iterations)
{
    const std::vector<Terrain*> terrains = EnabledTerrains();
    if (terrains.empty())
        return;
    Terrain* current = terrains.back();
    if (iterations <= 0)
        return; // the heights written back would be the same
    // The same pass a TerrainHeightMap read from the terrain would make, run on the terrain's own
    // samples: a whole heightmap is neither copied out nor written back. The grid's samples are
    // in 0..1, which smoothing keeps.
    engine::HeightGrid& grid = current->MutableGrid();
    HeightMap::Smooth(grid.MutableHeights().data(), grid.Resolution(), grid.Resolution(), iterations);
    current->MarkChanged();
}

void TerrainHelper::SetTerrainMaterial(const std::string& material, const std::string& title,
                                       const std::string& message, const std::string& /*OK*/,
                                       const std::string& /*cancel*/)
{
    if (!title.empty())
    {
        // The question "Set up Terrain Material?" with `message`, "Continue" and "Cancel" needs a
        // dialog the game does not have; it counts as answered no.
        (void)message;
        engine::Log::Error("");
        return;
    }
    if (TerrainLoaderManager::HasDynamicLoadedTerrains())
    {
        VeldraUtils::CallFunctionOnDynamicLoadedTerrains(
            [material](Terrain* terrain)
            {
                if (terrain)
                    terrain->MutableSurface().materialTemplate = material;
            },
            true, nullptr, "Applying Material to Terrains...");
        return;
    }
    for (Terrain* terrain : EnabledTerrains())
    {
        terrain->MutableSurface().materialTemplate = material;
        terrain->Flush();
    }
}

} // namespace Veldra
