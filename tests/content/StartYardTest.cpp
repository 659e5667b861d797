// Each mission starts in a place of its own, and its start yard's props stand where no drive goes.

#include "content/levels/LevelProfile.h"
#include "content/levels/LevelScene.h"
#include "content/levels/StartYard.h"
#include "platform/engine/Engine.h"
#include "platform/engine/render/MeshShape.h"
#include "support/EngineTest.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace content
{
namespace
{

using engine::Vector3;

// Length in the ground plane. Height is ignored, so a prop far above or below the road still
// counts as on it.
float Flat(Vector3 v)
{
    return std::hypot(v.x, v.z);
}

TEST(LevelLooksTest, EveryMissionStartsInAPlaceOfItsOwn)
{
    const auto missions = LevelProfile::Missions();
    // Starting j at i + 1 compares each pair once and never a mission with itself; the missions
    // need not be neighbours in the list.
    for (std::size_t i = 0; i < missions.size(); ++i)
        for (std::size_t j = i + 1; j < missions.size(); ++j)
        {
            const LevelProfile& a = missions[i];
            const LevelProfile& b = missions[j];
            EXPECT_NE(a.yard, b.yard) << a.sceneName << " and " << b.sceneName;
            EXPECT_NE(a.look.skyName, b.look.skyName);
            // The two sun angles are added up, so either may make the difference: 7 degrees of
            // elevation and 4 of heading give 11 and pass.
            const float sunMoved = std::fabs(a.look.sunElevation - b.look.sunElevation) +
                                   std::fabs(a.look.sunHeading - b.look.sunHeading);
            EXPECT_GT(sunMoved, 10.0f) << a.sceneName << " and " << b.sceneName << " share the time of day";
        }
}

class StartYardTest : public testing_support::EngineTest
{
};

// Every corner of every prop is checked: off the road, clear of the hazards the level's drives
// aim at, and standing in the yard.
TEST_F(StartYardTest, PropsStandInTheYardClearOfTheRoadAndTheHazards)
{
    for (const LevelProfile& level : LevelProfile::Missions())
    {
        SCOPED_TRACE(level.sceneName);
        const MountainTerrain& terrain = LevelScene::TerrainOf(level);
        StartYard::Build(E(), terrain, level.yard);
        engine::SceneObject* yard = E().FindObject(StartYard::kName);
        ASSERT_NE(yard, nullptr);
        const auto props = yard->GetComponentsInChildren<engine::MeshShape>();
        ASSERT_GE(props.size(), 4u);
        for (const engine::MeshShape* prop : props)
        {
            const engine::SceneNode& node = prop->Node();
            // Half the world scale is the reach from the prop's middle to its faces. A scale of
            // (2, 1, 4) gives (1, 0.5, 2), and the loops below step that far both ways along the
            // prop's own axes, so a turned prop is measured at its real corners.
            const Vector3 half = node.LossyScale() * 0.5f;
            EXPECT_NEAR(terrain.grid.SampleHeight(node.Position().x, node.Position().z), terrain.Start().y, 1.0f)
                << "standing in the yard";
            for (float sx : {-1.0f, 1.0f})
                for (float sy : {-1.0f, 1.0f})
                    for (float sz : {-1.0f, 1.0f})
                    {
                        const Vector3 corner = node.Position() + node.Right() * (sx * half.x) +
                                               node.Up() * (sy * half.y) + node.Forward() * (sz * half.z);
                        // Starts beyond any real distance so that the first waypoint replaces it.
                        // For a road 8 m wide the nearest waypoint must then be more than 5 m from
                        // the corner.
                        float road = 1e9f;
                        for (const Vector3& p : terrain.route)
                            road = std::min(road, Flat(p - corner));
                        EXPECT_GT(road, terrain.roadWidth * 0.5f + 1.0f) << "a prop on the road";
                        for (Vector3 hazard : {terrain.waterCentre, terrain.barrierPosition, terrain.cliffEdge})
                            EXPECT_GT(Flat(hazard - corner), 12.0f) << "a prop in the way of a hazard";
                    }
        }
        // All missions build into the same engine under the same name. The yard has to be gone at
        // once, or the next lookup could return this one.
        E().DestroyImmediate(yard);
    }
    // The lookup below can come back null only because the loop has already destroyed the last
    // mission's yard.
    StartYard::Build(E(), LevelScene::TerrainOf(LevelProfile::FreeRoam()), LevelProfile::FreeRoam().yard);
    EXPECT_EQ(E().FindObject(StartYard::kName), nullptr) << "free roam has no start yard";
}

} // namespace
} // namespace content
