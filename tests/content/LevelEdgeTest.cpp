#include "LevelTest.h"
#include "content/levels/StreamedWorld.h"
#include "world/streaming/TerrainLoaderManager.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace content_test
{
namespace
{

using content::LevelProfile;
using content::LevelScene;
using engine::Vector3;

class LevelEdgeTest : public LevelTest
{
protected:
    /// Loads `level` with the truck's start moved to `where` (x, z; on the ground, or `lift`
    /// metres above or below it) facing `yaw`, and lets it run `seconds`.
    void StartAt(const LevelProfile& level, float x, float z, float yaw, float lift = 0.0f,
                 double seconds = 1.0)
    {
        m_level = &level;
        LoadLevel(level.sceneName);
        Quillmar::UI::GameMenu::Open();
        const auto& grid = LevelScene::TerrainOf(level).grid;
        PlaceStart({x, grid.SampleHeight(x, z) + lift, z}, yaw);
        E().StepFrames(static_cast<int>(seconds * 60.0));
    }
};

TEST_F(LevelEdgeTest, ATruckPastAMissionsEdgeOrFallingUnderItLosesTheLevel)
{
    const LevelProfile& level = LevelProfile::Missions()[1];
    const float half = LevelScene::TerrainOf(level).grid.Size().x * 0.5f;
    const struct
    {
        const char* where;
        float x, z, lift;
    } cases[] = {
        {"east edge", half - 3.0f, 0.0f, 1.0f},
        {"west edge", -half + 3.0f, 40.0f, 1.0f},
        {"north edge", 0.0f, half - 3.0f, 1.0f},
        {"under the terrain", 0.0f, 0.0f, -70.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.where);
        MakeEngine();
        content::GameBuildList::AddTo(E().Scenes());
        StartAt(level, c.x, c.z, 0.0f, c.lift);
        EXPECT_EQ(TopMenu(), "LevelLoseMenu");
    }
}

TEST_F(LevelEdgeTest, PostsStandOnTheGroundJustBeforeTheBoundsOnEveryEdge)
{
    const LevelProfile& level = LevelProfile::Missions()[0];
    const auto& grid = LevelScene::TerrainOf(level).grid;
    const float half = grid.Size().x * 0.5f;
    m_level = &level;
    LoadLevel(level.sceneName);
    engine::SceneObject* posts = Find(LevelScene::kBoundsPosts);
    ASSERT_NE(posts, nullptr);
    int north = 0, south = 0, east = 0, west = 0;
    float northmost = -half;
    for (const auto& post : posts->Children())
    {
        const Vector3 at = post->Node().Position();
        EXPECT_NEAR(at.y, grid.SampleHeight(at.x, at.z), 0.01f) << "a post floats or sinks";
        north += at.z > half - 20.0f;
        south += at.z < -half + 20.0f;
        east += at.x > half - 20.0f;
        west += at.x < -half + 20.0f;
        northmost = std::max(northmost, at.z);
    }
    for (const int side : {north, south, east, west})
        EXPECT_GT(side, 20) << "every edge is marked along its length";

    // The posts stand between the goal's yard and the zone behind it: a truck stopped a few metres
    // before the northern posts still drives, one a few metres past them has left the level.
    const struct
    {
        float past;
        const char* menu;
    } cases[] = {{-4.0f, "GameMenu"}, {4.0f, "LevelLoseMenu"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.past);
        MakeEngine();
        content::GameBuildList::AddTo(E().Scenes());
        StartAt(level, 0.0f, northmost + c.past, 0.0f, 1.0f);
        EXPECT_EQ(TopMenu(), c.menu);
    }
}

TEST_F(LevelEdgeTest, FreeRoamsWallsKeepTheTruckOnTheWorld)
{
    // The streamed world's east wall: the truck starts on the road near it, heading east at full
    // throttle for twenty seconds once its ground is in.
    const LevelProfile& level = LevelProfile::FreeRoam();
    ASSERT_TRUE(content::StreamedWorld::Available());
    m_level = &level;
    LoadLevel(level.sceneName);
    Quillmar::UI::GameMenu::Open();
    const auto* manager = Veldra::TerrainLoaderManager::GetInstanceWithoutCreation();
    ASSERT_NE(manager, nullptr);
    const float east = float(manager->m_terrainSceneStorage->m_terrainTilesX *
                             manager->m_terrainSceneStorage->m_terrainTilesSize);
    engine::SceneObject* start = Find(LevelScene::kTruckPosition);
    start->Node().SetRotation(engine::Quaternion::AngleAxis(90.0f, engine::Vector3::Up()));
    E().StepSeconds(3.5);
    ASSERT_NE(Truck(), nullptr);
    Pedal(content::GameControllerScreen::kThrottle)->Press();
    E().StepFrames(1200);
    ASSERT_NE(Truck(), nullptr);
    EXPECT_LT(Truck()->Node().Position().x, east + 1.0f);
    EXPECT_GT(Truck()->Node().Position().y, -5.0f) << "it never fell through the world";
    EXPECT_NE(Find(content::StreamedWorld::kWorldEdge), nullptr);
    EXPECT_EQ(TopMenu(), "GameMenu") << "nothing ends a free drive";
}

} // namespace
} // namespace content_test
