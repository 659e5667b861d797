// Clearing what the world's spawners placed on terrains: trees, detail densities, scene objects,
// probes and spawn extensions.

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/ObjectSearch.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/physics/Terrain.h"
#include "ui/ProgressBar.h"
#include "world/streaming/TerrainLoaderManager.h"
#include "world/terrain/Spawner.h"
#include "world/terrain/TerrainHelper.h"
#include "world/terrain/VeldraSessionManager.h"
#include "world/terrain/VeldraUtils.h"

#include <algorithm>
#include <functional>

namespace Veldra
{

using engine::Terrain;
using Type = VeldraConstants::SpawnerResourceType;

namespace
{

/// Priority of the spawning progress bar.
constexpr int kSpawningProgress = 2;

using TerrainAction = std::function<void(Terrain*)>;

/// The terrain prototype indices the spawner's rules of `type` name on `terrain`, in rule order.
std::vector<int> RulePrototypes(const Spawner& spawner, Type type, const Terrain& terrain)
{
    // PrototypeIdxInTerrain answers -1 for a resource it finds no prototype for; such rules are
    // left out, so callers can use each index as it stands. Two rules naming the same resource
    // list its index twice.
    std::vector<int> indices;
    for (const SpawnRule& rule : spawner.m_settings.m_spawnerRules)
        if (rule.m_resourceType == type)
            if (int index =
                    spawner.m_settings.m_resources.PrototypeIdxInTerrain(type, rule.m_resourceIdx, terrain);
                index != -1)
                indices.push_back(index);
    return indices;
}

/// The spawner alone for OnlyThisSpawner, otherwise every spawner, inactive ones included.
std::vector<Spawner*> SpawnersToVisit(Spawner* spawner, ClearSpawnFrom from)
{
    // Without a spawner this is an empty list, so the object and extension clearing then touch
    // nothing. The tree and detail clearing never come here and treat a missing spawner as a
    // request to clear everything.
    if (from == ClearSpawnFrom::OnlyThisSpawner)
        return spawner ? std::vector<Spawner*>{spawner} : std::vector<Spawner*>{};
    engine::Engine* engine = engine::Engine::Current();
    return engine ? engine::ObjectSearch::FindComponents<Spawner>(*engine) : std::vector<Spawner*>{};
}

// Names the terrains to clear when the caller gave none. An empty list and nullopt differ: the
// first means there are no terrains and counts as success, the second means the current terrain
// could not be determined, which ClearSpawns reports as a failure.
std::optional<std::vector<std::string>> DefaultTerrainNames(ClearSpawnFor clearSpawnFor, Spawner* spawner)
{
    std::vector<std::string> names;
    if (clearSpawnFor == ClearSpawnFor::AllTerrains)
    {
        // With dynamic loading the names come from the manager's tile records instead of from the
        // live Terrain components.
        if (TerrainLoaderManager::HasDynamicLoadedTerrains())
        {
            VeldraSessionManager::GetSessionManager(false, true);
            for (const auto& tile : TerrainLoaderManager::TerrainScenes())
                names.push_back(tile->GetTerrainName());
        }
        else if (engine::Engine* engine = engine::Engine::Current())
            for (Terrain* terrain : engine->Live<Terrain>().ToVector())
                names.push_back(terrain->Object().Name());
        return names;
    }
    // For anything but AllTerrains the spawner decides which terrain is meant, so one is required
    // here even when the clearing itself is to cover every source.
    Terrain* current = spawner ? spawner->GetCurrentTerrain() : nullptr;
    if (!current)
        return std::nullopt;
    names.push_back(current->Object().Name());
    return names;
}

// Logs the text and gives it back, so a caller can report and return an error in one statement.
std::optional<std::string> Failure(std::string text)
{
    engine::Log::Error(text);
    return text;
}

} // namespace

// Picks the clearing function for the resource type, settles which terrains it applies to, then
// runs it on them. The result is nullopt on completion and the error text on failure. Names passed
// in take precedence: clearSpawnFor is read only when terrainNames is nullopt.
std::optional<std::string> TerrainHelper::ClearSpawns(Type resourceType, ClearSpawnFor clearSpawnFor,
                                                      ClearSpawnFrom clearSpawnFrom,
                                                      std::optional<std::vector<std::string>> terrainNames,
                                                      Spawner* spawner)
{
    TerrainAction action;
    std::string title = "Clearing...";
    // Binds the spawner and the source to one of the single-terrain functions, leaving just the
    // terrain open as TerrainAction expects. The inner lambda copies what it captures, but the
    // spawner only as a pointer, so it must outlive the action.
    auto with = [&](void (*clear)(Terrain*, Spawner*, ClearSpawnFrom))
    { return [=](Terrain* terrain) { clear(terrain, spawner, clearSpawnFrom); }; };
    switch (resourceType)
    {
    case Type::TerrainTexture:
        return Failure("Clearing of Textures is currently not supported via the terrain helper");
    case Type::StampDistribution:
        return Failure("Clearing of Stamps is currently not supported via the terrain helper");
    case Type::TerrainDetail:
        action = with(&ClearDetailsOnSingleTerrain), title = "Clearing Terrain Details";
        break;
    case Type::TerrainTree:
        action = with(&ClearTreesOnSingleTerrain), title = "Clearing Trees";
        break;
    case Type::SceneObject:
        action = with(&ClearSceneObjectsOnSingleTerrain), title = "Clearing Game Objects";
        break;
    case Type::SpawnExtension:
        action = with(&ClearSpawnExtensionsOnSingleTerrain), title = "Clearing Spawn Extensions";
        break;
    // Probes share the function for game objects, which is not told the requested type: either
    // request clears the objects of SceneObject, Probe and SpawnExtension rules alike.
    case Type::Probe:
        action = with(&ClearSceneObjectsOnSingleTerrain), title = "Clearing Probes";
        break;
    // Other types leave the action empty, which the loop over the names tests before calling it.
    default:
        break;
    }

    if (!terrainNames)
    {
        terrainNames = DefaultTerrainNames(clearSpawnFor, spawner);
        if (!terrainNames)
            return Failure(std::string("TerrainHelper.ClearSpawns: ") +
                           (spawner ? "the spawner stands on no terrain"
                                    : "clearing the current terrain needs a spawner") +
                           "; nothing cleared");
    }

    if (TerrainLoaderManager::HasDynamicLoadedTerrains())
    {
        // Here the helper visits the terrains and applies the action to them, so the name lookup
        // and the progress bar below serve only worlds without dynamic loading.
        VeldraUtils::CallFunctionOnDynamicLoadedTerrains(action, true, &*terrainNames, "");
        return std::nullopt;
    }

    engine::Engine* engine = engine::Engine::Current();
    const int count = static_cast<int>(terrainNames->size());
    for (int i = 0; i < count; ++i)
    {
        const std::string& name = (*terrainNames)[static_cast<std::size_t>(i)];
        // The step is counted from one, so four terrains show as 1 of 4 up to 4 of 4.
        ProgressBar::Show(kSpawningProgress, title, title, i + 1, count, true, false);
        // A name that matches no object is passed over silently; an object found without a Terrain
        // component gets a warning. Neither stops the remaining names.
        engine::SceneObject* object = engine ? engine->FindObject(name) : nullptr;
        if (object && action)
        {
            if (Terrain* terrain = object->GetComponent<Terrain>())
                action(terrain);
            else
                engine::Log::Warning("TerrainHelper.ClearSpawns: object \"" + name +
                                     "\" has no terrain; skipped");
        }
        ProgressBar::Clear(kSpawningProgress);
    }
    return std::nullopt;
}

void TerrainHelper::ClearTreesOnSingleTerrain(Terrain* terrain, Spawner* spawner,
                                              ClearSpawnFrom clearSpawnFrom)
{
    if (!terrain)
        return;
    // A missing spawner counts as AnySource, so the whole tree list is replaced by an empty one.
    if (clearSpawnFrom == ClearSpawnFrom::AnySource || !spawner)
        terrain->SetTreeInstances({}, false);
    else
    {
        // Trees are matched by prototype, not by who placed them: with cleared prototypes 2 and 5,
        // trees of prototypes 2, 0, 5 and 1 leave those of 0 and 1, in their old order. If no rule
        // matches, every tree is kept.
        const std::vector<int> cleared = RulePrototypes(*spawner, Type::TerrainTree, *terrain);
        std::vector<engine::TreeInstance> kept;
        for (const engine::TreeInstance& tree : terrain->Surface().trees)
            if (std::find(cleared.begin(), cleared.end(), tree.prototypeIndex) == cleared.end())
                kept.push_back(tree);
        terrain->SetTreeInstances(std::move(kept), true);
    }
    terrain->Flush();
}

void TerrainHelper::ClearDetailsOnSingleTerrain(Terrain* terrain, Spawner* spawner,
                                                ClearSpawnFrom clearSpawnFrom)
{
    if (!terrain)
        return;
    const int resolution = terrain->Surface().detailResolution;
    // One zero for each cell of the square detail grid, shared by all the layers written below.
    // The cast comes before the multiplication so that the product is formed in size_t: a
    // resolution of 1024 gives 1048576 entries.
    const std::vector<int> zeros(static_cast<std::size_t>(resolution) * resolution, 0);
    std::vector<int> layers;
    if (clearSpawnFrom == ClearSpawnFrom::AnySource || !spawner)
        for (int i = 0; i < static_cast<int>(terrain->Surface().details.size()); ++i)
            layers.push_back(i);
    else
        layers = RulePrototypes(*spawner, Type::TerrainDetail, *terrain);
    // A layer listed twice by two rules is just zeroed twice. Layers outside the list keep their
    // densities.
    for (int layer : layers)
        terrain->WriteDetailLayer(layer, zeros);
    terrain->Flush();
}

void TerrainHelper::ClearSceneObjectsOnSingleTerrain(Terrain* terrain, Spawner* spawner,
                                                     ClearSpawnFrom clearSpawnFrom)
{
    if (!terrain)
        return;
    // The source only selects whose rules are walked; the clearing itself goes rule by rule and is
    // given this terrain.
    for (Spawner* visited : SpawnersToVisit(spawner, clearSpawnFrom))
    {
        const std::vector<SpawnRule>& rules = visited->m_settings.m_spawnerRules;
        for (int i = 0; i < static_cast<int>(rules.size()); ++i)
        {
            // Texture, stamp, detail and tree rules are passed over. The index is kept because
            // ClearSceneObjectsForRule identifies a rule by its position in the spawner's list.
            const Type type = rules[static_cast<std::size_t>(i)].m_resourceType;
            if (type == Type::SceneObject || type == Type::Probe || type == Type::SpawnExtension)
                Spawner::ClearSceneObjectsForRule(*visited, i, false, terrain);
        }
    }
}

void TerrainHelper::ClearSpawnExtensionsOnSingleTerrain(Terrain* terrain, Spawner* spawner,
                                                        ClearSpawnFrom clearSpawnFrom)
{
    if (!terrain)
        return;
    // AnySource walks the rules of every spawner found in the running engine, inactive ones too;
    // with no engine there are none to visit.
    for (Spawner* visited : SpawnersToVisit(spawner, clearSpawnFrom))
        for (int i = 0; i < static_cast<int>(visited->m_settings.m_spawnerRules.size()); ++i)
        {
            visited->ClearSpawnExtensionsForRule(i);
            Spawner::ClearSceneObjectsForRule(*visited, i, false, terrain);
        }
}

} // namespace Veldra
