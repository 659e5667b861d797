#pragma once

#include "environment/VeldraConstants.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

#include <string>
#include <vector>

namespace engine
{
class SceneObject;
class Terrain;
} // namespace engine

namespace Veldra
{

/// One rule of a spawner: which of its resources it places.
struct SpawnRule
{
    VeldraConstants::SpawnerResourceType m_resourceType = VeldraConstants::SpawnerResourceType::TerrainTree;
    int m_resourceIdx = 0;
};

/// The resources a spawner's rules refer to by index: tree and detail prototypes by name.
struct SpawnerResources
{
    std::vector<std::string> m_treePrototypes;
    std::vector<std::string> m_detailPrototypes;

    /// The index of the terrain's tree or detail prototype of the same name as resource
    /// `resourceIdx` of `type`; -1 when the terrain has none, or for other types.
    int PrototypeIdxInTerrain(VeldraConstants::SpawnerResourceType type, int resourceIdx,
                              const engine::Terrain& terrain) const;
};

struct SpawnerSettings
{
    std::vector<SpawnRule> m_spawnerRules;
    SpawnerResources m_resources;
};

/// The least of the authoring tools' spawner that clearing reads: its rules and resources, and a
/// record of the scene objects each rule placed (and on which terrain) and of the objects its spawn
/// extensions made. Placing itself belongs to the world's tools.
class Spawner : public engine::Component
{
public:
    SpawnerSettings m_settings;

    /// The terrain under the spawner's object, or null.
    engine::Terrain* GetCurrentTerrain() const;

    /// Notes that rule `ruleIndex` placed `object` on `terrain`.
    void RecordSpawn(int ruleIndex, engine::SceneObject& object, engine::Terrain& terrain);
    /// Notes that a spawn extension of rule `ruleIndex` made `object`.
    void RecordSpawnExtension(int ruleIndex, engine::SceneObject& object);
    /// Objects placed and still alive (spawned and extension-made).
    int LiveSpawnCount() const;

    /// Destroys the objects rule `ruleIndex` of `spawner` placed: on every terrain when
    /// `allTerrains`, otherwise only those on `terrainToDeleteFrom`.
    static void ClearSceneObjectsForRule(Spawner& spawner, int ruleIndex, bool allTerrains,
                                         const engine::Terrain* terrainToDeleteFrom);
    /// Destroys what the spawn extensions of rule `ruleIndex` made.
    void ClearSpawnExtensionsForRule(int ruleIndex);

private:
    struct Placed
    {
        int rule = 0;
        engine::Ref<engine::SceneObject> object;
        engine::Ref<engine::Terrain> terrain;
        bool byExtension = false;
    };
    void DestroyWhere(int ruleIndex, bool byExtension, const engine::Terrain* terrain);

    std::vector<Placed> m_placed;
};

} // namespace Veldra
