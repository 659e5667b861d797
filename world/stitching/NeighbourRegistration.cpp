/*
 * Tells each terrain which others border it, by comparing positions and sizes pair by pair;
 * heights are not touched. Stitch runs this over all live terrains of the current engine and does
 * nothing when there is no engine.
 */
#include "platform/engine/Engine.h"
#include "platform/engine/physics/Terrain.h"
#include "world/stitching/TerrainStitching.h"

namespace Veldra
{

void TerrainHelper::StitchTerrains(const std::vector<engine::Terrain*>& terrains)
{
    for (engine::Terrain* terrain : terrains)
    {
        if (!terrain)
            continue;
        const engine::Vector3 t = terrain->Position();
        const engine::Vector3 tSize = terrain->Size();
        engine::Terrain *left = nullptr, *top = nullptr, *right = nullptr, *bottom = nullptr;
        // The terrain also meets itself here, but with a size above zero its far edge never equals
        // its near one, so it is not its own neighbour.
        for (engine::Terrain* other : terrains)
        {
            if (!other)
                continue;
            const engine::Vector3 o = other->Position();
            const engine::Vector3 oSize = other->Size();
            // The world's tools lay tiles out on exact edges; later matches overwrite earlier ones.
            if (o.x == t.x)
            {
                if (o.z + oSize.z == t.z)
                    top = other;
                else if (t.z + tSize.z == o.z)
                    bottom = other;
            }
            else if (o.z == t.z)
            {
                if (o.x + oSize.x == t.x)
                    left = other;
                else if (t.x + tSize.x == o.x)
                    right = other;
            }
        }
        // Sides without a match go in as null, which replaces neighbours registered earlier.
        terrain->SetNeighbours(left, top, right, bottom);
    }
}

void TerrainHelper::Stitch()
{
    if (engine::Engine* engine = engine::Engine::Current())
        StitchTerrains(engine->Live<engine::Terrain>().ToVector());
}

} // namespace Veldra
