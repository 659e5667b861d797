/*
 * Keeps one list of what each rule placed, destroys entries on request, and matches a rule's
 * resource to a terrain's prototype by name. The two recording methods append to the list, and
 * both clearing methods end in DestroyWhere, the one place that removes entries. An object
 * destroyed elsewhere therefore stays listed, and LiveSpawnCount has to filter it out.
 */
#include "world/terrain/Spawner.h"

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/physics/Terrain.h"
#include "world/terrain/TerrainHelper.h"

#include <algorithm>

namespace Veldra
{

using Type = VeldraConstants::SpawnerResourceType;

int SpawnerResources::PrototypeIdxInTerrain(Type type, int resourceIdx, const engine::Terrain& terrain) const
{
    auto find = [&](const std::vector<std::string>& names, auto&& prototypes, auto&& nameOf) -> int
    {
        if (resourceIdx < 0 || resourceIdx >= static_cast<int>(names.size()))
            return -1;
        // The first equal name wins: resource 0 of {"Oak", "Pine"} gives 1 on a terrain listing
        // {"Pine", "Oak"}.
        for (std::size_t i = 0; i < prototypes.size(); ++i)
            if (nameOf(prototypes[i]) == names[static_cast<std::size_t>(resourceIdx)])
                return static_cast<int>(i);
        return -1;
    };
    const engine::TerrainSurface& surface = terrain.Surface();
    if (type == Type::TerrainTree)
        return find(m_treePrototypes, surface.treePrototypes,
                    [](const engine::TreePrototype& p) { return p.name; });
    if (type == Type::TerrainDetail)
        return find(m_detailPrototypes, surface.details,
                    [](const engine::DetailLayer& d) { return d.prototype; });
    return -1;
}

engine::Terrain* Spawner::GetCurrentTerrain() const
{
    // GetTerrain falls back to the nearest corner, so a spawner standing off every terrain can
    // still get one.
    return TerrainHelper::GetTerrain(Node().Position());
}

void Spawner::RecordSpawn(int ruleIndex, engine::SceneObject& object, engine::Terrain& terrain)
{
    m_placed.push_back({ruleIndex, &object, &terrain, false});
}

void Spawner::RecordSpawnExtension(int ruleIndex, engine::SceneObject& object)
{
    // No terrain is stored, so only a clear without a terrain filter can match this entry.
    m_placed.push_back({ruleIndex, &object, nullptr, true});
}

int Spawner::LiveSpawnCount() const
{
    // An object stops counting once its destruction is requested, even while the reference still
    // resolves.
    return static_cast<int>(std::count_if(m_placed.begin(), m_placed.end(),
                                          [](const Placed& p)
                                          { return p.object && !p.object->IsDestroyRequested(); }));
}

void Spawner::ClearSceneObjectsForRule(Spawner& spawner, int ruleIndex, bool allTerrains,
                                       const engine::Terrain* terrainToDeleteFrom)
{
    spawner.DestroyWhere(ruleIndex, false, allTerrains ? nullptr : terrainToDeleteFrom);
}

void Spawner::ClearSpawnExtensionsForRule(int ruleIndex)
{
    DestroyWhere(ruleIndex, true, nullptr);
}

void Spawner::DestroyWhere(int ruleIndex, bool byExtension, const engine::Terrain* terrain)
{
    // A null `terrain` means no terrain filter.
    std::erase_if(m_placed,
                  [&](const Placed& p)
                  {
                      if (p.rule != ruleIndex || p.byExtension != byExtension ||
                          (terrain && p.terrain != terrain))
                          return false;
                      // An entry whose object is already gone is still dropped from the list.
                      if (engine::SceneObject* object = p.object.Get())
                          GetEngine().Destroy(object);
                      return true;
                  });
}

} // namespace Veldra
