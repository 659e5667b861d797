#include "support/EngineTest.h"

#include <fstream>
#include <thread>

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
        Marker::destroyed = 0;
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
    EXPECT_EQ(Marker::destroyed, 1);
}

TEST_F(SceneLoadingTest, UnknownScenesAreRefusedWithAnError)
{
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
    EXPECT_EQ(loaded.Name(), "tile");
    ASSERT_EQ(loaded.RootObjects().size(), 1u);
    EXPECT_EQ(loaded.RootObjects()[0]->Node().Position(), (Vector3{1, 2, 3}));
    EXPECT_NE(E().FindObject("Rock"), nullptr);
    EXPECT_EQ(Marker::createdOn, mainThread);

    bool unloaded = false;
    EXPECT_TRUE(E().Scenes().UnloadAsync("tile", [&] { unloaded = true; }));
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
    EXPECT_FALSE(E().Scenes().UnloadAsync("broken"));
}

TEST_F(SceneLoadingTest, SettingsSurviveARestart)
{
    E().Settings().SetInt("levelAt", 4);
    MakeEngine();
    EXPECT_EQ(E().Settings().GetInt("levelAt", 2), 4);
}
