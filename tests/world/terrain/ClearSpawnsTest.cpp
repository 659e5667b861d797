/*
 * Tests clearing spawned content from terrains through TerrainHelper::ClearSpawns. The base
 * fixture makes two terrains with identical, countable trees and details, plus a spawner on the
 * western one; its tests clear by type, source and terrain and compare counts before and after. A
 * derived fixture adds objects recorded by two spawners, and there the spawners' live counts show
 * what was removed. A successful clear returns an empty optional, while a refused one returns the
 * text that it also logs.
 */
#include "platform/engine/SceneObject.h"
#include "platform/engine/physics/Terrain.h"
#include "support/EngineTest.h"
#include "world/terrain/Spawner.h"
#include "world/terrain/TerrainHelper.h"

#include <algorithm>
#include <numeric>

using namespace Veldra;
using engine::Terrain;
using Type = VeldraConstants::SpawnerResourceType;

namespace
{

constexpr int kDetailResolution = 8;

/// Two terrains side by side with pines, oaks and birches, grass and fern, and a spawner on the
/// first whose rules name pines, a cactus the terrains lack, and fern.
class ClearSpawnsTest : public testing_support::EngineTest
{
protected:
    ClearSpawnsTest()
    {
        west = AddTerrain("Tile West", 0.0f);
        east = AddTerrain("Tile East", 100.0f);
        engine::SceneObject* object = Make("Spawner");
        object->Node().SetPosition({50, 0, 50});
        spawner = object->AddComponent<Spawner>();
        // The rules below refer to these lists by index. The spawner's tree 0 is Pine while tree 0
        // of the terrains is Oak, and its detail 0 is Fern while theirs is Grass, so a clear that
        // mixed up the two numberings would remove the wrong kind and fail the counts.
        spawner->m_settings.m_resources.m_treePrototypes = {"Pine", "Cactus"};
        spawner->m_settings.m_resources.m_detailPrototypes = {"Fern"};
        spawner->m_settings.m_spawnerRules = {
            {Type::TerrainTree, 0}, {Type::TerrainTree, 1}, {Type::TerrainDetail, 0}};
    }

    Terrain* AddTerrain(const std::string& name, float x)
    {
        engine::SceneObject* object = Make(name);
        object->Node().SetPosition({x, 0, 0});
        auto* terrain = object->AddComponent<Terrain>();
        terrain->SetGrid(engine::HeightGrid(9, {100.0f, 10.0f, 100.0f}));
        terrain->MutableSurface().treePrototypes = {{"Oak"}, {"Pine"}, {"Birch"}};
        std::vector<engine::TreeInstance> trees;
        // Nine trees taking their prototype from i % 3 give three each of oak, pine and birch.
        for (int i = 0; i < 9; ++i)
            trees.push_back({{0.1f * i, 0.0f, 0.5f}, i % 3});
        terrain->SetTreeInstances(trees, false);
        terrain->SetDetailPrototypes({"Grass", "Fern"});
        terrain->SetDetailResolution(kDetailResolution, 8);
        // Each of the 8 x 8 cells gets density 1 for grass and 2 for fern, so the layers sum to 64
        // and 128 and cannot be mistaken for one another.
        for (int layer : {0, 1})
            terrain->WriteDetailLayer(layer,
                                      std::vector<int>(kDetailResolution * kDetailResolution, layer + 1));
        return terrain;
    }

    static int Trees(const Terrain* t, int prototype)
    {
        return static_cast<int>(std::count_if(t->Surface().trees.begin(), t->Surface().trees.end(),
                                              [&](const engine::TreeInstance& tree)
                                              { return tree.prototypeIndex == prototype; }));
    }
    static int Density(const Terrain* t, int layer)
    {
        const std::vector<int>& d = t->Surface().details[static_cast<std::size_t>(layer)].densities;
        return std::accumulate(d.begin(), d.end(), 0);
    }
    /// Trees of oak, pine, birch, then the grass and fern sums.
    static std::vector<int> Content(const Terrain* t)
    {
        // The order here is the order of the expected vectors in the tests, so a change must be
        // made in both places.
        return {Trees(t, 0), Trees(t, 1), Trees(t, 2), Density(t, 0), Density(t, 1)};
    }

    Terrain* west = nullptr;
    Terrain* east = nullptr;
    Spawner* spawner = nullptr;
};

TEST_F(ClearSpawnsTest, TreesAndDetailsClearByTypeSourceAndTerrains)
{
    // The content of an untouched terrain: three trees of each kind, then the grass and fern sums.
    const std::vector<int> full = {3, 3, 3, 64, 128};
    struct Case
    {
        const char* what;
        Type type;
        // The trailing underscore is needed because "for" is a keyword.
        ClearSpawnFor for_;
        ClearSpawnFrom from;
        std::vector<int> west, east;
    };
    // The cases pair the two terrain scopes with the two sources. Where the clear is limited to
    // the current terrain, the east must keep its full content. Where it is limited to the
    // spawner, oak, birch and grass must survive. The last two types are accepted without an error
    // although they remove nothing.
    for (const Case& c : {
             Case{"all trees everywhere",
                  Type::TerrainTree,
                  ClearSpawnFor::AllTerrains,
                  ClearSpawnFrom::AnySource,
                  {0, 0, 0, 64, 128},
                  {0, 0, 0, 64, 128}},
             Case{"the spawner's pines (hand-placed ones too) on its terrain; the missing cactus is ignored",
                  Type::TerrainTree,
                  ClearSpawnFor::CurrentTerrainOnly,
                  ClearSpawnFrom::OnlyThisSpawner,
                  {3, 0, 3, 64, 128},
                  full},
             Case{"all details on the spawner's terrain",
                  Type::TerrainDetail,
                  ClearSpawnFor::CurrentTerrainOnly,
                  ClearSpawnFrom::AnySource,
                  {3, 3, 3, 0, 0},
                  full},
             Case{"the spawner's fern everywhere",
                  Type::TerrainDetail,
                  ClearSpawnFor::AllTerrains,
                  ClearSpawnFrom::OnlyThisSpawner,
                  {3, 3, 3, 64, 0},
                  {3, 3, 3, 64, 0}},
             Case{"biome masks change nothing", Type::WorldBiomeMask, ClearSpawnFor::AllTerrains,
                  ClearSpawnFrom::AnySource, full, full},
             Case{"modifier stamps change nothing", Type::TerrainModifierStamp, ClearSpawnFor::AllTerrains,
                  ClearSpawnFrom::AnySource, full, full},
         })
    {
        SCOPED_TRACE(c.what);
        // Clearing is destructive, so each case starts from newly filled terrains. The old pair
        // goes first, which leaves a single terrain under each name and at each place. The spawner
        // is kept throughout.
        for (Terrain* t : {west, east})
            E().DestroyImmediate(&t->Object());
        west = AddTerrain("Tile West", 0.0f);
        east = AddTerrain("Tile East", 100.0f);
        ASSERT_EQ(Content(west), full);
        // The optional holds an error text, so an empty one means success, also for types with
        // nothing to clear.
        EXPECT_EQ(TerrainHelper::ClearSpawns(c.type, c.for_, c.from, std::nullopt, spawner), std::nullopt);
        EXPECT_EQ(Content(west), c.west);
        EXPECT_EQ(Content(east), c.east);
    }
}

TEST_F(ClearSpawnsTest, UnsupportedTypesAndMissingTerrainsAreReturnedErrorsThatChangeNothing)
{
    const std::vector<int> full = Content(west);
    struct Case
    {
        const char* what;
        Type type;
        ClearSpawnFor for_;
        Spawner* spawner;
        const char* error;
    };
    // The first two cases fail because of their type, even with a valid spawner. The third has a
    // supported type but no spawner to tell which terrain is the current one.
    for (const Case& c : {
             Case{"textures", Type::TerrainTexture, ClearSpawnFor::AllTerrains, spawner,
                  "Clearing of Textures is currently not supported via the terrain helper"},
             Case{"stamps", Type::StampDistribution, ClearSpawnFor::AllTerrains, spawner,
                  "Clearing of Stamps is currently not supported via the terrain helper"},
             Case{"current terrain without a spawner", Type::TerrainTree, ClearSpawnFor::CurrentTerrainOnly,
                  nullptr,
                  "TerrainHelper.ClearSpawns: clearing the current terrain needs a spawner; nothing cleared"},
         })
    {
        SCOPED_TRACE(c.what);
        // The count below must be exactly one, so messages from earlier cases have to go first.
        m_log.Clear();
        EXPECT_EQ(
            TerrainHelper::ClearSpawns(c.type, c.for_, ClearSpawnFrom::AnySource, std::nullopt, c.spawner),
            c.error);
        EXPECT_EQ(m_log.Count(engine::LogLevel::Error, c.error), 1);
        EXPECT_EQ(Content(west), full);
    }

    spawner->Node().SetPosition({5000, 0, 5000}); // off both terrains: the nearest still counts
    // The terrains cover x from 0 to 100 and from 100 to 200, so the eastern one is nearer to x =
    // 5000.
    EXPECT_EQ(spawner->GetCurrentTerrain(), east);
}

TEST_F(ClearSpawnsTest, NamedTerrainsOnlyAndNamesWithoutTerrainsAreSkipped)
{
    // This object can be found by name but has no Terrain component, a different situation from
    // "Nowhere", which matches no object at all.
    Make("Not A Terrain");
    const std::vector<int> full = Content(west);
    // Two unusable names come before the usable one, which shows that the call goes on past them
    // and still reports success. The western terrain is not named and must keep its trees.
    EXPECT_EQ(TerrainHelper::ClearSpawns(Type::TerrainTree, ClearSpawnFor::AllTerrains,
                                         ClearSpawnFrom::AnySource,
                                         std::vector<std::string>{"Nowhere", "Not A Terrain", "Tile East"}),
              std::nullopt);
    EXPECT_EQ(Content(west), full);
    EXPECT_EQ(Trees(east, 0) + Trees(east, 1) + Trees(east, 2), 0);
    EXPECT_TRUE(
        m_log.Contains("TerrainHelper.ClearSpawns: object \"Not A Terrain\" has no terrain; skipped"));
}

/// Scene objects placed by two spawners' rules of each kind on both terrains.
class ClearSpawnedObjectsTest : public ClearSpawnsTest
{
protected:
    /// Replaces both spawners by fresh ones with every rule's objects placed.
    void Populate()
    {
        // On the first call the other spawner is still null, while the first one was already made
        // by the base fixture.
        for (Spawner* s : {spawner, other})
            if (s)
                E().DestroyImmediate(&s->Object());
        spawner = MakeSpawner("Spawner");
        other = MakeSpawner("Other Spawner");
        // It is deactivated after its objects are recorded, so its records are as full as those of
        // the active spawner.
        other->Object().SetActive(false); // inactive spawners are visited too
    }

    Spawner* MakeSpawner(const std::string& name)
    {
        engine::SceneObject* object = Make(name);
        object->Node().SetPosition({50, 0, 50});
        auto* s = object->AddComponent<Spawner>();
        // The position in this list is the rule index used for recording below. The tree rule,
        // index 3, gets objects too, so that a clear by type has something it must leave alone.
        s->m_settings.m_spawnerRules = {
            {Type::SceneObject, 0}, {Type::Probe, 0}, {Type::SpawnExtension, 0}, {Type::TerrainTree, 0}};
        for (int rule = 0; rule < 4; ++rule)
        {
            // One object per terrain lets a clear of the current terrain take the western half and
            // leave the eastern one.
            for (Terrain* t : {west, east})
                s->RecordSpawn(rule, *Make("placed"), *t);
            // Objects made by extensions are recorded without a terrain, so they cannot be told
            // apart by place.
            s->RecordSpawnExtension(rule, *Make("extension made"));
        }
        return s;
    }

    Spawner* other = nullptr;
};

TEST_F(ClearSpawnedObjectsTest, ProbesSceneObjectsAndExtensionsClearThroughTheSpawnersRecords)
{
    // Each spawner has 4 rules x (2 placed + 1 extension-made) = 12 objects.
    struct Case
    {
        const char* what;
        Type type;
        ClearSpawnFrom from;
        int spawnerLeft, otherLeft;
    };
    // Probes and scene objects remove one western object from each of three rules, so 12 - 3 = 9
    // remain. Spawn extensions remove one extension-made and one western object from each of the
    // four rules, so 12 - 8 = 4 remain. A clear limited to one spawner leaves the other at 12.
    for (const Case& c : {
             // Probes go the scene-object way: the west objects of the scene-object, probe and
             // spawn-extension rules of every spawner, not the tree rule's, not extension-made ones.
             Case{"probes, any source", Type::Probe, ClearSpawnFrom::AnySource, 9, 9},
             Case{"scene objects, this spawner", Type::SceneObject, ClearSpawnFrom::OnlyThisSpawner, 9, 12},
             // Every rule's extensions (all terrains) and west objects.
             Case{"spawn extensions, this spawner", Type::SpawnExtension, ClearSpawnFrom::OnlyThisSpawner, 4,
                  12},
         })
    {
        SCOPED_TRACE(c.what);
        // A clear uses up the records, so both spawners are rebuilt to give each case the full 12.
        Populate();
        ASSERT_EQ(spawner->LiveSpawnCount(), 12);
        EXPECT_EQ(TerrainHelper::ClearSpawns(c.type, ClearSpawnFor::CurrentTerrainOnly, c.from, std::nullopt,
                                             spawner),
                  std::nullopt);
        EXPECT_EQ(spawner->LiveSpawnCount(), c.spawnerLeft);
        EXPECT_EQ(other->LiveSpawnCount(), c.otherLeft);
    }
}

} // namespace
