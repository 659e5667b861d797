/*
 * Exercises the scene loader from request to result: single loads that replace the world, additive
 * loads from JSON files, and unloads. A valid request only queues work; stepping the engine
 * carries it out and runs the callbacks, so the tests request, step, and then look at objects,
 * handles and log. The fixture puts three scenes built by code on the build list and registers
 * Marker for use in scene files. Marker's static fields tell of creation and destruction after the
 * objects themselves are gone.
 */
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/HeightFieldCollider.h"
#include "platform/engine/physics/RigidBody.h"
#include "platform/engine/physics/Terrain.h"
#include "support/EngineTest.h"

#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <utility>

using namespace engine;

namespace
{
/// Notes its destruction and the thread its creation ran on.
class Marker : public Component
{
public:
    static inline int destroyed = 0;
    static inline std::thread::id createdOn;

protected:
    void OnCreated() override { createdOn = std::this_thread::get_id(); }
    void OnDestroyed() override { ++destroyed; }
};

class SceneLoadingTest : public testing_support::EngineTest
{
protected:
    SceneLoadingTest()
    {
        // The counter is static and outlives a fixture, so destructions from an earlier test would
        // otherwise be counted here.
        Marker::destroyed = 0;
        // The position in this list is the build index: Splash is 0, Main_Menu 1 and Level1 2. The
        // builder may keep the name pointer because it points to a string literal, which lives as
        // long as the program.
        for (const char* name : {"Splash", "Main_Menu", "Level1"})
            E().Scenes().AddToBuildList(
                name,
                [name](Engine& e) { e.CreateObject(std::string(name) + " root")->AddComponent<Marker>(); });
        ComponentRegistry::Register("Marker",
                                    [](SceneObject& o, const nlohmann::json&) { o.AddComponent<Marker>(); });
    }
};
} // namespace

TEST_F(SceneLoadingTest, SingleLoadHappensAtTheEndOfTheFrameAndKeepsKeptObjects)
{
    E().Scenes().Load(0);
    E().Step();
    SceneObject* kept = Make("kept");
    E().KeepAcrossLoads(kept);
    Ref<SceneObject> keptRef(kept);
    Ref<SceneObject> splashRoot(E().FindObject("Splash root"));

    E().Scenes().Load("Main_Menu");
    EXPECT_TRUE(splashRoot) << "the request only takes effect at the end of the frame";
    EXPECT_EQ(E().Scenes().ActiveScene().Name(), "Splash");
    E().Step();
    EXPECT_FALSE(splashRoot);
    EXPECT_TRUE(keptRef);
    EXPECT_EQ(E().Scenes().ActiveScene().Name(), "Main_Menu");
    EXPECT_EQ(E().Scenes().ActiveScene().BuildIndex(), 1);
    EXPECT_NE(E().FindObject("Main_Menu root"), nullptr);
    // Only the Marker of Splash root has died: the kept object has none, and the one on Main_Menu
    // root is alive.
    EXPECT_EQ(Marker::destroyed, 1);
}

TEST_F(SceneLoadingTest, UnknownScenesAreRefusedWithAnError)
{
    // Refusal happens at once: nothing is pending even before a step. Index 7 lies outside the
    // three entries, and names are compared with case, so level1 is not Level1.
    E().Scenes().Load(7);
    E().Scenes().Load("Nowhere");
    EXPECT_FALSE(E().Scenes().LoadPending());
    EXPECT_EQ(m_log.Count(LogLevel::Error, "Scene index 7 is not in the build list"), 1);
    EXPECT_EQ(m_log.Count(LogLevel::Error, "Scene Nowhere is not in the build list"), 1);
    EXPECT_TRUE(E().Scenes().CanLoad("Level1"));
    EXPECT_FALSE(E().Scenes().CanLoad("level1"));
}

TEST_F(SceneLoadingTest, AdditiveLoadCompletesOnTheMainThreadInALaterFrame)
{
    const auto path = (m_folder.Path() / "tile.json").string();
    // The temporary stream closes at the end of the statement, so the whole text is written before
    // the load asks for it.
    std::ofstream(path) << R"({"objects":[{"name":"Tile","position":[1,2,3],
        "components":[{"type":"Marker"}],"children":[{"name":"Rock"}]}]})";
    bool done = false;
    SceneHandle loaded;
    const std::thread::id mainThread = std::this_thread::get_id();
    E().Scenes().LoadAdditiveAsync(path,
                                   [&](SceneHandle h)
                                   {
                                       done = true;
                                       loaded = h;
                                       EXPECT_EQ(std::this_thread::get_id(), mainThread);
                                   });
    EXPECT_FALSE(done) << "completion never arrives inside the request";
    E().Step();
    ASSERT_TRUE(done);
    EXPECT_TRUE(loaded.IsLoaded());
    // The scene takes its name from the file, tile, not from the object Tile; Rock is a child and
    // so is not among the roots.
    EXPECT_EQ(loaded.Name(), "tile");
    ASSERT_EQ(loaded.RootObjects().size(), 1u);
    EXPECT_EQ(loaded.RootObjects()[0]->Node().Position(), (Vector3{1, 2, 3}));
    EXPECT_NE(E().FindObject("Rock"), nullptr);
    EXPECT_EQ(Marker::createdOn, mainThread);

    bool unloaded = false;
    EXPECT_TRUE(E().Scenes().UnloadAsync("tile", [&] { unloaded = true; }));
    // The first step removes the objects, and by the end of the second the callback must have run
    // and old handles to the scene must be invalid.
    E().Step();
    EXPECT_EQ(E().FindObject("Tile"), nullptr);
    E().Step();
    EXPECT_TRUE(unloaded);
    EXPECT_FALSE(loaded.IsValid());
}

TEST_F(SceneLoadingTest, AdditiveLoadOfABadFileReportsAnInvalidScene)
{
    const auto path = (m_folder.Path() / "broken.json").string();
    std::ofstream(path) << "{ not json";
    bool done = false;
    E().Scenes().LoadAdditiveAsync(path,
                                   [&](SceneHandle h)
                                   {
                                       done = true;
                                       EXPECT_FALSE(h.IsValid());
                                   });
    E().Step();
    EXPECT_TRUE(done);
    EXPECT_EQ(m_log.Lines().back().level, LogLevel::Error);
    // A load that failed leaves no scene under that name, so there is nothing to unload and the
    // call returns false.
    EXPECT_FALSE(E().Scenes().UnloadAsync("broken"));
}

// Each object wrapped in the "children" of the one before: `depth` objects deep.
std::string NestedSceneText(int depth)
{
    std::string text = R"({"objects":[)";
    for (int i = 0; i < depth; ++i)
        text += R"({"name":"Level)" + std::to_string(i) + R"(","children":[)";
    // Closes the array and the object of each level. Depth 2 gives
    // {"objects":[{"name":"Level0","children":[{"name":"Level1","children":[]}]}]}, so the deepest
    // name is "Level" followed by depth - 1.
    for (int i = 0; i < depth; ++i)
        text += "]}";
    return text + "]}";
}

TEST_F(SceneLoadingTest, TooDeeplyNestedFilesAreRefusedAndLoseNothing)
{
    struct Case
    {
        int depth;
        bool loads;
    };
    // 200 objects make 402 nested braces and brackets with the outer pair, which is under the 512
    // of the error message; 100'000 is far beyond it however levels are counted.
    const Case cases[] = {{200, true}, {100'000, false}};
    Ref<SceneObject> bystander(Make("Bystander"));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.depth);
        const auto path = (m_folder.Path() / ("nested" + std::to_string(c.depth) + ".json")).string();
        std::ofstream(path) << NestedSceneText(c.depth);
        std::optional<SceneHandle> result;
        E().Scenes().LoadAdditiveAsync(path, [&](SceneHandle h) { result = h; });
        E().StepFrames(2);
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(result->IsValid(), c.loads);
        const bool deepestBuilt = E().FindObject("Level" + std::to_string(c.depth - 1)) != nullptr;
        EXPECT_EQ(deepestBuilt, c.loads);
        if (!c.loads)
        {
            EXPECT_EQ(m_log.Lines().back().text,
                      "Could not load scene " + path + ": nested deeper than 512 levels");
        }
    }
    EXPECT_TRUE(bystander) << "a refused file leaves the world as it was";
}

TEST_F(SceneLoadingTest, SettingsSurviveARestart)
{
    E().Settings().SetInt("levelAt", 4);
    // Replaces the engine, so the 4 can only come from stored settings; a lost value would show as
    // the default 2.
    MakeEngine();
    EXPECT_EQ(E().Settings().GetInt("levelAt", 2), 4);
}

namespace
{
class SceneLoadHandleTest : public SceneLoadingTest
{
protected:
    std::string WriteTile(const std::string& name)
    {
        const auto path = (m_folder.Path() / (name + ".json")).string();
        std::ofstream(path) << R"({"objects":[{"name":")" + name + R"(","components":[{"type":"Marker"}]}]})";
        return path;
    }
};

/// Owns loads; runs `once` in its first per-frame call, inside the frame.
class Listener : public Component
{
public:
    std::function<void()> once;

protected:
    void OnFrame() override
    {
        // The exchange empties `once` before the call, so the function runs a single time although
        // OnFrame comes every frame, and it may set a new one for a later frame.
        if (auto run = std::exchange(once, nullptr))
            run();
    }
};
} // namespace

TEST_F(SceneLoadHandleTest, HandleReportsProgressAndOutcome)
{
    // One good and one missing file are in flight together, so a failure must stay with its own
    // handle.
    const std::string good = WriteTile("good");
    SceneLoadHandle ok = E().Scenes().LoadAdditiveAsync(good);
    SceneLoadHandle bad = E().Scenes().LoadAdditiveAsync((m_folder.Path() / "missing.json").string());
    EXPECT_FALSE(ok.IsDone());
    EXPECT_EQ(ok.Progress(), 0.0f);
    E().Step();
    EXPECT_TRUE(ok.Succeeded());
    EXPECT_EQ(ok.Progress(), 1.0f);
    EXPECT_EQ(ok.Scene().Name(), "good");
    EXPECT_EQ(E().Scenes().FindLoadedByPath(good), ok.Scene());
    EXPECT_FALSE(E().Scenes().FindLoadedByPath("good").IsValid()) << "a name is not a path";
    EXPECT_TRUE(bad.IsDone());
    EXPECT_FALSE(bad.Succeeded());
    EXPECT_NE(bad.Error().find("cannot open"), std::string::npos);
}

TEST_F(SceneLoadHandleTest, CancelledOrOrphanedLoadsNeverCallBack)
{
    struct Case
    {
        const char* what;
        bool cancel;
        bool destroyOwner;
        bool singleLoad;
        // A destroyed owner silences only the callback: the scene is still created. Cancelling or
        // a single-scene load drops the scene as well.
        bool sceneCreated;
    };
    for (const Case& c :
         {Case{"cancelled", true, false, false, false}, Case{"owner destroyed", false, true, false, true},
          Case{"replaced by a single-scene load", false, false, true, false}})
    {
        SCOPED_TRACE(c.what);
        SceneObject* ownerObject = Make("owner");
        // The owner must survive the single-scene load; otherwise its death alone would explain
        // the silent callback.
        E().KeepAcrossLoads(ownerObject);
        auto* owner = ownerObject->AddComponent<Listener>();
        bool called = false;
        // One path per case, because the destroyed-owner case leaves its scene loaded and
        // FindLoadedByPath could find it again in a later case.
        const std::string path = WriteTile(std::string("tile_") + (c.cancel         ? "a"
                                                                   : c.destroyOwner ? "b"
                                                                                    : "c"));
        SceneLoadHandle load;
        auto start = [&]
        {
            load = E().Scenes().LoadAdditiveAsync(
                path, [&](SceneHandle) { called = true; }, owner);
        };
        if (c.singleLoad)
            // Started inside a frame whose end performs the single-scene load: still in flight then.
            owner->once = [&]
            {
                start();
                E().Scenes().Load("Splash");
            };
        else
            start();
        if (c.cancel)
            load.Cancel();
        if (c.destroyOwner)
            E().DestroyImmediate(ownerObject);
        E().StepFrames(3);
        EXPECT_FALSE(called);
        EXPECT_TRUE(load.IsDone());
        EXPECT_EQ(load.IsCancelled(), !c.sceneCreated);
        EXPECT_EQ(E().Scenes().FindLoadedByPath(path).IsValid(), c.sceneCreated);
        if (!c.destroyOwner)
            E().DestroyImmediate(ownerObject);
    }
}

TEST_F(SceneLoadHandleTest, UnloadCompletesWhenTheWorldIsReplacedMeanwhile)
{
    E().Scenes().LoadAdditiveAsync(WriteTile("tile"));
    E().Step();
    bool unloaded = false;
    ASSERT_TRUE(E().Scenes().UnloadAsync("tile", [&] { unloaded = true; }));
    // Asked for in the same frame as the unload, so the world holding the tile is replaced while
    // the unload is still under way; its callback must come all the same and the pending count
    // return to 0.
    E().Scenes().Load("Level1");
    E().StepFrames(2);
    EXPECT_TRUE(unloaded);
    EXPECT_EQ(E().Scenes().PendingOperations(), 0);
}

TEST_F(SceneLoadHandleTest, SceneFilesHoldThePlatformsComponentTypes)
{
    const auto path = (m_folder.Path() / "ground.json").string();
    // The fixture registers only Marker, so these component types must be known to the registry
    // without help from the test.
    std::ofstream(path) << R"({"objects":[{"name":"Ground","components":[
        {"type":"Terrain","resolution":5,"size":[64,10,64]},{"type":"HeightFieldCollider"}]},
        {"name":"Crate","position":[0,5,0],"components":[{"type":"BoxCollider","size":[1,2,1]},
        {"type":"RigidBody","mass":30,"useGravity":false}]}]})";
    SceneLoadHandle load = E().Scenes().LoadAdditiveAsync(path);
    E().Step();
    ASSERT_TRUE(load.Succeeded());
    auto* terrain = E().FindObject("Ground")->GetComponent<Terrain>();
    ASSERT_NE(terrain, nullptr);
    EXPECT_EQ(terrain->Resolution(), 5);
    EXPECT_EQ(terrain->Size(), (Vector3{64, 10, 64}));
    EXPECT_NE(E().FindObject("Ground")->GetComponent<HeightFieldCollider>(), nullptr);
    auto* body = E().FindObject("Crate")->GetComponent<RigidBody>();
    ASSERT_NE(body, nullptr);
    EXPECT_FALSE(body->UseGravity());
    EXPECT_EQ(E().FindObject("Crate")->GetComponent<BoxCollider>()->Size(), (Vector3{1, 2, 1}));
}
